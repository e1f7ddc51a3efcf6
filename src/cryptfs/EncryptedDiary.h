#pragma once

// An encrypted diary, unlocked: the master key taken from the diary's key file with the password
// (or the reset answers), and the encrypting layer that the engine uses as its file system
// (DiaryOptions::fileSystem = &diary.Files()). The key stays in guarded memory until the object
// goes; forgetting the key is destroying the object.
//
// A diary is encrypted when its key file "<folder>/<name>.qlkey" lies in its companion folder
// (Travel.qli: Travel/Travel.qlkey). Without the key file an encrypted diary cannot be opened,
// and nothing else can bring it back: without reset questions the password is the only way in.

#include "cryptfs/CryptFileSystem.h"
#include "cryptfs/KdfCost.h"
#include "cryptfs/KeyFile.h"
#include "cryptfs/SecretBytes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quilla::cryptfs {

struct ResetQuestions
{
    // Up to three; the answers as typed (they are normalised before use).
    std::vector<std::string> questions;
    std::vector<std::string> answers;
};

struct EncryptedDiaryOptions
{
    storage::FileSystem* fileSystem = nullptr; // nullptr: the real file system
    KdfCost cost = KdfCost::Default();         // for new wrappings of the key
};

class EncryptedDiary
{
public:
    enum class Outcome {
        Done,
        WrongPassword,
        WrongAnswers,
        NoQuestions,      // the diary has no reset questions
        NotEncrypted,     // no key file, and the files carry no encryption header
        KeyFileMissing,   // the files are encrypted, but the key file is gone
        AlreadyEncrypted, // Create found a key file
        KeyFileDamaged,
        KeyFileTooNew,
        Failed, // a file could not be read or written, or memory ran out: see the message
    };
    enum class Protection { Plain, Encrypted, KeyFileMissing };

    using Options = EncryptedDiaryOptions;

    static std::string KeyFilePath(const std::string& indexPath);
    static Protection Detect(const std::string& indexPath, storage::FileSystem* fs = nullptr);

    // Makes the master key and the key file of a diary (its folder is made when missing). The
    // diary's files must then all be written through Files().
    static Outcome Create(const std::string& indexPath, std::string_view password,
                          const ResetQuestions& reset, std::unique_ptr<EncryptedDiary>& out,
                          std::string& message, Options options = {});
    static Outcome Open(const std::string& indexPath, std::string_view password,
                        std::unique_ptr<EncryptedDiary>& out, std::string& message,
                        Options options = {});
    static Outcome OpenWithAnswers(const std::string& indexPath,
                                   const std::vector<std::string>& answers,
                                   std::unique_ptr<EncryptedDiary>& out, std::string& message,
                                   Options options = {});
    // The reset questions stored in the key file (empty when there are none).
    static Outcome Questions(const std::string& indexPath, std::vector<std::string>& questions,
                             std::string& message, Options options = {});

    ~EncryptedDiary();
    EncryptedDiary(const EncryptedDiary&) = delete;
    EncryptedDiary& operator=(const EncryptedDiary&) = delete;

    storage::FileSystem& Files() { return *layer_; }
    CryptFileSystem& Layer() { return *layer_; }
    const std::string& IndexPath() const { return scope_.IndexPath(); }
    bool HasQuestions() const { return keyFile_.Find(SlotKind::ResetAnswers) != nullptr; }

    // Wraps the master key under the new password and replaces the key file in one rename; the
    // diary's files are not touched. On failure the old password still opens the diary.
    bool ChangePassword(std::string_view newPassword, std::string& message);
    // Replaces the reset questions; no questions removes the second way in.
    bool SetQuestions(const ResetQuestions& reset, std::string& message);

private:
    EncryptedDiary(DiaryFileScope scope, storage::FileSystem& fs, KdfCost cost,
                   SecretBytes masterKey, KeyFile keyFile);

    static Outcome Load(const DiaryFileScope& scope, storage::FileSystem& fs, KeyFile& keyFile,
                        std::string& message);
    static Outcome Unlock(const std::string& indexPath, SlotKind kind, const std::uint8_t* secret,
                          std::size_t n, std::unique_ptr<EncryptedDiary>& out, std::string& message,
                          const Options& options);
    static bool MakeResetSlot(const SecretBytes& masterKey, const ResetQuestions& reset,
                              const KdfCost& cost, KeyFile& keyFile, std::string& message);
    static bool Store(const DiaryFileScope& scope, storage::FileSystem& fs, const KeyFile& keyFile,
                      std::string& message);

    DiaryFileScope scope_;
    storage::FileSystem& fs_;
    KdfCost cost_;
    SecretBytes masterKey_;
    KeyFile keyFile_;
    std::unique_ptr<CryptFileSystem> layer_;
};

// A short text for an outcome, for the windows and the command line.
std::string OutcomeText(EncryptedDiary::Outcome outcome);

} // namespace quilla::cryptfs
