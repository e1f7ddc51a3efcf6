#pragma once

// A backup sealed with a passphrase in one file, for copies that leave the machine. The key comes
// from the passphrase by Argon2id (libsodium's crypto_pwhash) with a random salt; the contents
// go through an XChaCha20-Poly1305 secret stream in chunks of at most 1 MiB, the file's header
// authenticated with the first chunk and the last chunk marked final, so that a changed, cut or
// reordered byte anywhere is found. Inside: every file of the diary with its size and digest,
// then the manifest.
//
// Layout: "QUILLA-SEALED\0\0\1" (16 bytes), salt (16), opslimit (8, LE), memlimit (8, LE),
// stream header (24); then chunks, each a 4-byte little-endian length and that many bytes.

#include "backup/BackupManifest.h"
#include "backup/DiarySet.h"
#include "storage/FileSystem.h"
#include "storage/TempFile.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quilla::backup {

struct KeyCost
{
    std::uint64_t opslimit;
    std::uint64_t memlimit;
    static KeyCost Moderate(); // what the program uses
    static KeyCost Minimal();  // for tests only
};

// The key of one archive, derived once from the passphrase and the archive's salt (the one
// slow step: seconds and up to a gigabyte at the largest accepted cost) and then used for
// every pass through the archive. Kept out of swap, and wiped when it goes.
class ArchiveKey
{
public:
    static constexpr std::size_t kSaltSize = 16;
    static constexpr std::size_t kKeySize = 32;

    ArchiveKey();
    ~ArchiveKey();
    ArchiveKey(const ArchiveKey&) = delete;
    ArchiveKey& operator=(const ArchiveKey&) = delete;

    // A key for a new archive: a fresh random salt.
    static bool ForSealing(const std::string& passphrase, KeyCost cost, ArchiveKey& out,
                           std::string& error);
    // The key for an archive with this salt and cost.
    static bool Derive(const std::string& passphrase, const unsigned char* salt, KeyCost cost,
                       ArchiveKey& out, std::string& error);

    bool Ready() const { return ready_; }
    const unsigned char* Salt() const { return salt_; }
    KeyCost Cost() const { return cost_; }
    const unsigned char* Bytes() const { return bytes_; }

private:
    unsigned char salt_[kSaltSize] = {};
    KeyCost cost_{0, 0};
    unsigned char bytes_[kKeySize] = {};
    bool ready_ = false;
};

class BackupArchive
{
public:
    static constexpr const char* kExtension = ".qlsealed";

    enum class Outcome {
        Ok,
        WrongPassphrase, // or a changed header: the first chunk does not open
        Damaged,         // a later chunk does not open, or the archive ends early
        NotAnArchive,
        CannotRead,
        CannotWrite,
    };

    // Seals the diary into `archivePath` (ArchiveSealing: under the folder's lock, through a
    // temporary file of its own, checked to open with the passphrase before it replaces
    // anything). `readFs` reads the diary; `writeFs` writes the archive.
    static Outcome Write(const DiarySet& diary, const std::string& archivePath,
                         const std::string& passphrase, KeyCost cost,
                         quilla::storage::FileSystem& readFs, quilla::storage::FileSystem& writeFs,
                         BackupManifest& manifest, std::string& error);

    // Seals the diary's files into `out` (created, not yet finished) with `key`.
    static Outcome Seal(const DiarySet& diary, const ArchiveKey& key,
                        quilla::storage::FileSystem& readFs, quilla::storage::TempFile& out,
                        BackupManifest& manifest, std::string& error);

    // Reads the archive's header and derives its key from the passphrase.
    static Outcome Unlock(const std::string& archivePath, const std::string& passphrase,
                          ArchiveKey& key, std::string& error);

    // Opens every chunk and checks every file against the manifest, writing nothing.
    static Outcome Verify(const std::string& archivePath, const ArchiveKey& key,
                          BackupManifest& manifest, std::string& error);
    static Outcome Verify(const std::string& archivePath, const std::string& passphrase,
                          BackupManifest& manifest, std::string& error);

    // After a successful Verify (its manifest given): writes the files into `staging` as diary
    // `targetName` ("staging/T.qli", "staging/T/T.qlX"), checking everything again on the way.
    static Outcome Extract(const std::string& archivePath, const ArchiveKey& key,
                           const BackupManifest& verified, const std::string& staging,
                           const std::string& targetName, quilla::storage::FileSystem& writeFs,
                           std::string& error);

    // True when the path names a regular file that starts like an archive (never waits on a
    // pipe or a device).
    static bool LooksLikeArchive(const std::string& path);

    // The words for an outcome, for a message.
    static std::string Describe(Outcome outcome);
};

// Where a file of a diary named `from` goes in a copy named `to`: "from/from.qld" becomes
// "to/to.qld". Empty when `relative` is not one of a diary's names.
std::string RenamedRelative(const std::string& relative, const std::string& from,
                            const std::string& to);

} // namespace quilla::backup
