#pragma once

// Brings a diary back from a backup: a copy in a folder ("N.qli" beside "N/") or a sealed
// archive. Everything is checked before anything is written: a folder copy against the digests
// of its manifest and read through; an archive opened whole with the passphrase. The diary is
// then written into a staging folder beside the destination, checked again, and switched in
// (DiaryPlacement): as a diary of its own, or in place of the diary of that name.

#include "backup/DiaryCheck.h"
#include "storage/FileSystem.h"

#include <string>
#include <vector>

namespace quilla::backup {

struct RestoreRequest
{
    std::string source;     // a backup's index file, or an archive
    std::string passphrase; // for an archive
    std::string destFolder; // where the restored diary goes
    std::string destName;   // its name there ("Travel" gives Travel.qli and Travel/)
};

class BackupRestore
{
public:
    enum class Outcome {
        Ok,
        Refused,         // the backup is damaged or not whole: `problems` says why
        WrongPassphrase, // an archive that the passphrase does not open
        Failed,          // writing failed; the destination is as it was
    };

    // Checks a backup without writing anything. For an archive, `passphrase` opens it.
    static Outcome Check(const std::string& source, const std::string& passphrase,
                         DiaryCheckResult& result);

    static Outcome Restore(const RestoreRequest& request, quilla::storage::FileSystem& fs,
                           DiaryCheckResult& result, std::string& failedFile, std::string& error);

    // Verifies a folder copy against its manifest: each listed file's size and digest.
    static void CheckAgainstManifest(const std::string& indexPath,
                                     std::vector<std::string>& problems);
};

} // namespace quilla::backup
