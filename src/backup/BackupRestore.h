#pragma once

// Brings a diary back from a backup: a copy in a folder ("N.qli" beside "N/", with the list of
// files the backup was made with) or a sealed archive. Everything is checked before anything
// is written: a folder copy against the digests of its list and read through, never through a
// link; an archive opened whole with the passphrase, whose key is derived once and kept for the
// restore. The diary is then written into a staging folder beside the destination, its pad
// paths pointed at its own pad files, checked again, and switched in (DiaryPlacement) under the
// destination folder's lock, which is taken before the destination is looked at and held to the
// end: as a diary of its own (refused when the name is taken), or in place of the diary of that
// name. Files that fail the diary's own checks are named; with `partial` the rest is restored
// without them.

#include "backup/DiaryCheck.h"
#include "backup/DiarySet.h"
#include "storage/FileSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace quilla::backup {

class ArchiveKey;

struct RestoreRequest
{
    std::string source;     // a backup's index file, or an archive
    std::string passphrase; // for an archive
    std::string destFolder; // where the restored diary goes
    std::string destName;   // its name there ("Travel" gives Travel.qli and Travel/); empty:
                            // the name the backup was made under
    bool replace = false;   // in place of a diary of that name; otherwise such a diary refuses
    bool partial = false;   // restore the rest of a backup whose files are partly damaged
};

class BackupRestore
{
public:
    enum class Outcome {
        Ok,
        Refused,         // the backup is damaged or not whole: `problems` says why
        WrongPassphrase, // an archive that the passphrase does not open
        Failed,          // writing failed; the destination is as it was
        Exists,          // a diary of that name is there already, and was left alone
    };

    BackupRestore();
    ~BackupRestore();
    BackupRestore(const BackupRestore&) = delete;
    BackupRestore& operator=(const BackupRestore&) = delete;

    // Checks a backup without writing anything. For an archive, `passphrase` opens it (the
    // slow step, done here once). Refused with `result.OnlyDamagedFiles()` true when only files
    // that a partial restore leaves out are wrong.
    Outcome Open(const std::string& source, const std::string& passphrase,
                 DiaryCheckResult& result);
    // The name the backup was made under, once opened.
    const std::string& Name() const { return name_; }

    // After Open: restores into `request.destFolder` (source and passphrase are not looked at).
    // `result` then holds what the restored diary holds.
    Outcome RestoreTo(const RestoreRequest& request, quilla::storage::FileSystem& fs,
                      DiaryCheckResult& result, std::string& failedFile, std::string& error);

    // Open and RestoreTo in one.
    static Outcome Check(const std::string& source, const std::string& passphrase,
                         DiaryCheckResult& result);
    static Outcome Restore(const RestoreRequest& request, quilla::storage::FileSystem& fs,
                           DiaryCheckResult& result, std::string& failedFile, std::string& error);

    // Verifies a folder copy against its list of files, which must be there: each listed
    // file's size and digest, no file missing or added, none of them a link.
    static void CheckAgainstManifest(const std::string& indexPath, DiaryCheckResult& result);

private:
    Outcome Stage(const RestoreRequest& request, const std::string& name,
                  const std::string& staging, quilla::storage::FileSystem& fs,
                  std::string& failedFile, std::string& error);

    std::string source_;
    bool archive_ = false;
    bool opened_ = false;
    DiarySet set_;
    std::string name_;
    std::unique_ptr<ArchiveKey> key_;
    DiaryCheckResult checked_;
};

} // namespace quilla::backup
