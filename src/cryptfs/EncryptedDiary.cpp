/*
 * Creates, opens and changes the key file of an encrypted diary, and builds the unlocked
 * EncryptedDiary around the master key it protects. Create makes a random master key, wraps it
 * under the password and, optionally, the reset answers, then stores the key file. Open and
 * OpenWithAnswers go through Unlock, which loads and parses the key file with Load and unwraps one
 * slot. ChangePassword and SetQuestions edit a copy of the held KeyFile, write it with Store, and
 * adopt the copy only once it is on disk. Detect and Load tell a plain diary from one whose key
 * file is gone by looking for encryption headers in its files.
 */
#include "cryptfs/EncryptedDiary.h"

#include "cryptfs/ResetAnswers.h"

#include <algorithm>
#include <new>
#include <sodium.h>

namespace quilla::cryptfs {

using storage::FileSystem;

namespace {

FileSystem& FilesOf(FileSystem* fs)
{
    // A null file system means the default one, so every static entry point works without
    // Options.fileSystem set.
    return fs != nullptr ? *fs : FileSystem::Default();
}

const std::uint8_t* BytesOf(std::string_view s)
{
    // Views the characters as bytes without copying; the pointer is valid only while the viewed
    // string lives.
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The first bytes of a file, or nothing when it cannot be read.
std::string FileStart(FileSystem& fs, const std::string& path, std::size_t n)
{
    std::string error;
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadOnly, error);
    if (fd < 0) {
        return {};
    }
    std::string bytes(n, '\0');
    std::size_t got = 0;
    // A failed read counts as zero bytes, so the caller gets an empty string and skips the file
    // instead of judging its header.
    if (!fs.ReadAt(fd, 0, bytes.data(), n, got, error)) {
        got = 0;
    }
    fs.Close(fd, error);
    // Shrinks to what was read, so a file shorter than n yields only its own bytes and an empty
    // file yields an empty string.
    bytes.resize(got);
    return bytes;
}

} // namespace

std::string OutcomeText(EncryptedDiary::Outcome outcome)
{
    using O = EncryptedDiary::Outcome;
    // Done gives an empty text; Failed, and any value the switch does not name, fall through to
    // the generic text after it.
    switch (outcome) {
    case O::Done:
        return {};
    case O::WrongPassword:
        return "The password is not right.";
    case O::WrongAnswers:
        return "The answers to the reset questions are not right.";
    case O::NoQuestions:
        return "This diary has no reset questions: only its password opens it.";
    case O::NotEncrypted:
        return "This diary is not encrypted.";
    case O::KeyFileMissing:
        return "This diary is encrypted, but its key file is missing, so it cannot be opened. "
               "Put the key file back from a backup of the diary.";
    case O::AlreadyEncrypted:
        return "This diary is already encrypted.";
    case O::KeyFileDamaged:
        return "The diary's key file is damaged, so the diary cannot be opened. Put the key file "
               "back from a backup of the diary.";
    case O::KeyFileTooNew:
        return "The diary's key file was made by a newer version of Quilla.";
    case O::Failed:
        break;
    }
    return "The diary's key could not be read or written.";
}

std::string EncryptedDiary::KeyFilePath(const std::string& indexPath)
{
    // Builds a throwaway scope only to reuse its path rule, so this static helper and the scope
    // used elsewhere give the same key file path.
    return DiaryFileScope(indexPath).KeyFilePath();
}

EncryptedDiary::Protection EncryptedDiary::Detect(const std::string& indexPath, FileSystem* fs)
{
    FileSystem& files = FilesOf(fs);
    const DiaryFileScope scope(indexPath);
    // The key file's presence alone marks the diary as encrypted; its contents are not checked
    // here, so a damaged key file still gives Encrypted and Load reports the damage.
    if (files.Exists(scope.KeyFilePath())) {
        return Protection::Encrypted;
    }
    // The key file may be lost while the files stay encrypted: the index or, in a diary
    // without entries, any companion file tells.
    std::vector<std::string> paths{indexPath};
    std::vector<std::string> names;
    std::string error;
    if (files.List(scope.Folder(), names, error)) {
        for (const std::string& name : names) {
            paths.push_back(scope.Folder() + "/" + name);
        }
    }
    // Only paths the scope would encrypt are probed, so the key file's place and the layer's
    // journals never decide the answer; an unlistable folder leaves just the index to check.
    for (const std::string& path : paths) {
        if (!scope.Encrypts(path) || !files.Exists(path)) {
            continue;
        }
        const std::string start = FileStart(files, path, kHeaderSize);
        // Any Inspect result other than NotEncrypted counts, so an encrypted but damaged header
        // still reports KeyFileMissing; an empty or unreadable start moves on to the next path.
        if (!start.empty() &&
            FileHeader::Inspect(BytesOf(start), start.size()) != FileHeader::Check::NotEncrypted) {
            return Protection::KeyFileMissing;
        }
    }
    return Protection::Plain;
}

EncryptedDiary::EncryptedDiary(DiaryFileScope scope, FileSystem& fs, KdfCost cost,
                               SecretBytes masterKey, KeyFile keyFile)
    : scope_(std::move(scope)), fs_(fs), cost_(cost), masterKey_(std::move(masterKey)),
      keyFile_(std::move(keyFile)),
      layer_(std::make_unique<CryptFileSystem>(fs, masterKey_, scope_))
{
}

EncryptedDiary::~EncryptedDiary() = default;

EncryptedDiary::Outcome EncryptedDiary::Load(const DiaryFileScope& scope, FileSystem& fs,
                                             KeyFile& keyFile, std::string& message)
{
    const std::string path = scope.KeyFilePath();
    // Without a key file, Detect decides between a plain diary and one that lost its key; only in
    // the second case does the message say where the key file belongs.
    if (!fs.Exists(path)) {
        const Protection p = Detect(scope.IndexPath(), &fs);
        const Outcome outcome =
            p == Protection::KeyFileMissing ? Outcome::KeyFileMissing : Outcome::NotEncrypted;
        message =
            OutcomeText(outcome) +
            (outcome == Outcome::KeyFileMissing ? " (It belongs at " + path + ".)" : std::string());
        return outcome;
    }
    std::string error;
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadOnly, error);
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
    // A file bigger than KeyFile::kMaxSize is never read: ok stays true, bytes stays empty, and
    // KeyFile::Read then reports Damaged because zero bytes are too few.
    bool ok = fd >= 0 && fs.Size(fd, size, error);
    if (ok && size <= KeyFile::kMaxSize) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        ok = fs.ReadAt(fd, 0, bytes.data(), bytes.size(), got, error);
        bytes.resize(got);
    }
    // The descriptor is closed on every path after a successful open; a close error is dropped,
    // because the bytes have been read by then.
    if (fd >= 0) {
        std::string ignored;
        fs.Close(fd, ignored);
    }
    // error holds the reason from Open, Size or ReadAt, whichever failed first.
    if (!ok) {
        message = "The diary's key file " + path + " cannot be read: " + error;
        return Outcome::Failed;
    }
    // Only Valid returns Done; Damaged, and any value not listed, leave the switch and get the
    // damaged message.
    switch (KeyFile::Read(bytes.data(), bytes.size(), keyFile)) {
    case KeyFile::Parse::Valid:
        return Outcome::Done;
    case KeyFile::Parse::TooNew:
        message = OutcomeText(Outcome::KeyFileTooNew) + " (" + path + ")";
        return Outcome::KeyFileTooNew;
    case KeyFile::Parse::Damaged:
        break;
    }
    message = OutcomeText(Outcome::KeyFileDamaged) + " (" + path + ")";
    return Outcome::KeyFileDamaged;
}

bool EncryptedDiary::Store(const DiaryFileScope& scope, FileSystem& fs, const KeyFile& keyFile,
                           std::string& message)
{
    const std::string target = scope.KeyFilePath();
    std::string error;
    // Copies left by an interrupted change hold nothing the key file does not; they go.
    std::vector<std::string> names;
    if (fs.List(scope.Folder(), names, error)) {
        for (const std::string& name : names) {
            // Removal errors are not reported; a copy that stays is tried again by the next Store.
            if (IsKeyTempName(name)) {
                fs.Remove(scope.Folder() + "/" + name, error);
            }
        }
    }
    const std::vector<std::uint8_t> bytes = keyFile.Serialize();
    std::string temp;
    // The new contents go to a fresh temporary name in the same folder, so the rename below swaps
    // the key file in one step instead of rewriting it in place.
    const int fd = fs.CreateUnique(scope.Folder(), ".qlkey", ".tmp", temp, error);
    if (fd < 0) {
        message = "The diary's key file cannot be written in " + scope.Folder() + ": " + error;
        return false;
    }
    // Syncing before the rename puts the new bytes on disk before the key file's name points to
    // them.
    bool ok = fs.WriteAt(fd, 0, bytes.data(), bytes.size(), error) && fs.Sync(fd, error);
    std::string closeError;
    // Close runs even when the write failed, and a failed close also fails the store.
    ok = fs.Close(fd, closeError) && ok;
    if (ok && fs.Rename(temp, target, error)) {
        // Syncs the folder so the rename itself is recorded; its result does not change the return
        // value.
        fs.SyncDirectory(scope.Folder(), closeError);
        return true;
    }
    message = "The diary's key file " + target +
              " cannot be written: " + (error.empty() ? closeError : error);
    // On failure the temporary copy is removed and the old key file, if any, stays as it was.
    fs.Remove(temp, closeError);
    return false;
}

bool EncryptedDiary::MakeResetSlot(const SecretBytes& masterKey, const ResetQuestions& reset,
                                   const KdfCost& cost, KeyFile& keyFile, std::string& message)
{
    std::vector<std::string> questions;
    std::vector<std::string> answers;
    // Questions for which AnswerGiven is false are skipped along with their answers, and the
    // checks below apply only to the questions kept.
    for (std::size_t i = 0; i < reset.questions.size(); ++i) {
        if (!AnswerGiven(reset.questions[i])) {
            continue;
        }
        // An answers list shorter than the questions yields an empty string here, which
        // AnswerGiven judges like any other answer.
        const std::string answer = i < reset.answers.size() ? reset.answers[i] : std::string();
        if (!AnswerGiven(answer)) {
            message = "Each reset question needs an answer.";
            return false;
        }
        if (reset.questions[i].size() > KeyFile::kMaxQuestionBytes) {
            message = "A reset question is too long.";
            return false;
        }
        questions.push_back(reset.questions[i]);
        answers.push_back(answer);
    }
    // Counts only the questions kept, so skipped ones do not count towards kMaxQuestions.
    if (questions.size() > KeyFile::kMaxQuestions) {
        message = "A diary has at most three reset questions.";
        return false;
    }
    if (questions.empty()) {
        // Keeping no questions removes the reset slot, so the diary then opens only with its
        // password and Unlock reports NoQuestions for answers.
        keyFile.Drop(SlotKind::ResetAnswers);
        return true;
    }
    // All kept answers become one secret; OpenWithAnswers runs the same NormalisedAnswers, so a
    // later opening derives the same wrap key only from matching answers.
    const SecretBytes secret = NormalisedAnswers(answers);
    KeySlot slot;
    if (!WrapMasterKey(masterKey, secret.data(), secret.size(), SlotKind::ResetAnswers, cost,
                       std::move(questions), slot)) {
        message = "There is not enough memory to protect the diary's key.";
        return false;
    }
    keyFile.Put(std::move(slot));
    return true;
}

EncryptedDiary::Outcome EncryptedDiary::Create(const std::string& indexPath,
                                               std::string_view password,
                                               const ResetQuestions& reset,
                                               std::unique_ptr<EncryptedDiary>& out,
                                               std::string& message, Options options)
{
    // out is cleared first, so a failed call never leaves the caller holding an earlier diary.
    out.reset();
    FileSystem& fs = FilesOf(options.fileSystem);
    DiaryFileScope scope(indexPath);
    // An existing key file stops creation, so Create cannot replace the master key of a diary that
    // is already encrypted.
    if (fs.Exists(scope.KeyFilePath())) {
        message = OutcomeText(Outcome::AlreadyEncrypted);
        return Outcome::AlreadyEncrypted;
    }
    if (!SodiumReady()) {
        message = OutcomeText(Outcome::Failed);
        return Outcome::Failed;
    }
    try {
        SecretBytes masterKey(kMasterKeySize);
        // The master key is random, not derived from the password; the password only wraps it,
        // which is why ChangePassword leaves the diary's files alone.
        randombytes_buf(masterKey.data(), masterKey.size());
        KeyFile keyFile;
        KeySlot slot;
        if (!WrapMasterKey(masterKey, BytesOf(password), password.size(), SlotKind::Password,
                           options.cost, {}, slot)) {
            message = "There is not enough memory to protect the diary's key.";
            return Outcome::Failed;
        }
        keyFile.Put(std::move(slot));
        // Both slots are built before anything touches the disk, so a rejected question leaves
        // neither a folder nor a key file behind.
        if (!MakeResetSlot(masterKey, reset, options.cost, keyFile, message)) {
            return Outcome::Failed;
        }
        std::string error;
        // The key file lives in the companion folder, so the folder must exist before Store writes
        // into it.
        if (!fs.MakeDirectory(scope.Folder(), error)) {
            message = "The diary's folder " + scope.Folder() + " cannot be made: " + error;
            return Outcome::Failed;
        }
        if (!Store(scope, fs, keyFile, message)) {
            return Outcome::Failed;
        }
        // The object is built only after the key file is stored, so a diary returned by Create has
        // its key file on disk.
        out.reset(new EncryptedDiary(std::move(scope), fs, options.cost, std::move(masterKey),
                                     std::move(keyFile)));
    } catch (const std::bad_alloc&) {
        message = "There is not enough memory to protect the diary's key.";
        return Outcome::Failed;
    }
    return Outcome::Done;
}

EncryptedDiary::Outcome EncryptedDiary::Unlock(const std::string& indexPath, SlotKind kind,
                                               const std::uint8_t* secret, std::size_t n,
                                               std::unique_ptr<EncryptedDiary>& out,
                                               std::string& message, const Options& options)
{
    out.reset();
    FileSystem& fs = FilesOf(options.fileSystem);
    DiaryFileScope scope(indexPath);
    KeyFile keyFile;
    const Outcome loaded = Load(scope, fs, keyFile, message);
    if (loaded != Outcome::Done) {
        return loaded;
    }
    // KeyFile::Read rejects a file without a password slot, so a missing slot here is the reset
    // slot, reported as NoQuestions.
    const KeySlot* slot = keyFile.Find(kind);
    if (slot == nullptr) {
        message = OutcomeText(Outcome::NoQuestions);
        return Outcome::NoQuestions;
    }
    try {
        SecretBytes masterKey(kMasterKeySize);
        // WrongSecret covers both a wrong secret and a slot whose bound fields were altered, since
        // the decryption fails either way; NoMemory means the wrap key could not be derived.
        switch (UnwrapMasterKey(*slot, secret, n, masterKey)) {
        case Unwrap::Opened:
            break;
        case Unwrap::WrongSecret: {
            const Outcome wrong =
                kind == SlotKind::Password ? Outcome::WrongPassword : Outcome::WrongAnswers;
            message = OutcomeText(wrong);
            return wrong;
        }
        case Unwrap::NoMemory:
            message = "There is not enough memory to open the diary's key.";
            return Outcome::Failed;
        }
        // The whole parsed key file is kept, so later changes edit every slot from memory instead
        // of rereading the file.
        out.reset(new EncryptedDiary(std::move(scope), fs, options.cost, std::move(masterKey),
                                     std::move(keyFile)));
    } catch (const std::bad_alloc&) {
        message = "There is not enough memory to open the diary's key.";
        return Outcome::Failed;
    }
    return Outcome::Done;
}

EncryptedDiary::Outcome EncryptedDiary::Open(const std::string& indexPath,
                                             std::string_view password,
                                             std::unique_ptr<EncryptedDiary>& out,
                                             std::string& message, Options options)
{
    // The password bytes are used as given, unlike the reset answers, which are normalised first.
    return Unlock(indexPath, SlotKind::Password, BytesOf(password), password.size(), out, message,
                  options);
}

EncryptedDiary::Outcome EncryptedDiary::OpenWithAnswers(const std::string& indexPath,
                                                        const std::vector<std::string>& answers,
                                                        std::unique_ptr<EncryptedDiary>& out,
                                                        std::string& message, Options options)
{
    try {
        // The answers become one secret the same way MakeResetSlot made it when the slot was
        // wrapped.
        const SecretBytes secret = NormalisedAnswers(answers);
        return Unlock(indexPath, SlotKind::ResetAnswers, secret.data(), secret.size(), out, message,
                      options);
    } catch (const std::bad_alloc&) {
        message = "There is not enough memory to open the diary's key.";
        return Outcome::Failed;
    }
}

EncryptedDiary::Outcome EncryptedDiary::Questions(const std::string& indexPath,
                                                  std::vector<std::string>& questions,
                                                  std::string& message, Options options)
{
    // questions is cleared first, so it stays empty on every failure and when the diary has no
    // reset slot.
    questions.clear();
    KeyFile keyFile;
    const Outcome loaded =
        Load(DiaryFileScope(indexPath), FilesOf(options.fileSystem), keyFile, message);
    if (loaded == Outcome::Done) {
        if (const KeySlot* slot = keyFile.Find(SlotKind::ResetAnswers)) {
            questions = slot->questions;
        }
    }
    return loaded;
}

bool EncryptedDiary::ChangePassword(std::string_view newPassword, std::string& message)
{
    try {
        KeySlot slot;
        // WrapMasterKey draws a fresh salt and nonce and uses the current cost_, so the new slot
        // may carry a different cost from the one it replaces.
        if (!WrapMasterKey(masterKey_, BytesOf(newPassword), newPassword.size(), SlotKind::Password,
                           cost_, {}, slot)) {
            message = "There is not enough memory to protect the diary's key.";
            return false;
        }
        // The change is made on a copy, and keyFile_ is replaced only after Store succeeds, so
        // after a failure memory still matches the key file on disk.
        KeyFile changed = keyFile_;
        changed.Put(std::move(slot));
        if (!Store(scope_, fs_, changed, message)) {
            return false;
        }
        keyFile_ = std::move(changed);
    } catch (const std::bad_alloc&) {
        message = "There is not enough memory to protect the diary's key.";
        return false;
    }
    return true;
}

bool EncryptedDiary::SetQuestions(const ResetQuestions& reset, std::string& message)
{
    try {
        KeyFile changed = keyFile_;
        // MakeResetSlot edits only the copy, so a rejected question leaves keyFile_ and the file
        // untouched; with no questions kept, Store writes a file holding only the password slot.
        if (!MakeResetSlot(masterKey_, reset, cost_, changed, message) ||
            !Store(scope_, fs_, changed, message)) {
            return false;
        }
        keyFile_ = std::move(changed);
    } catch (const std::bad_alloc&) {
        message = "There is not enough memory to protect the diary's key.";
        return false;
    }
    return true;
}

} // namespace quilla::cryptfs
