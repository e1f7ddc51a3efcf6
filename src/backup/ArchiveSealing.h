#pragma once

// One sealing of a diary into an archive file, done so that two runs into one folder can never
// mix: the folder's lock is held from the start to the end, the archive is sealed into a
// temporary file of its own (".QLB??????.tmp"), and only when that file opens with the key just
// used and holds what was sealed does it replace the archive. Temporary files that killed runs
// left in the folder are removed first. A name that is not a regular file (a device, a pipe) is
// never replaced.
//
// Seal may run several times (quillactl reads the diary until it read one state of it); the
// last sealed file is the one committed.

#include "backup/BackupArchive.h"
#include "backup/PlacementLock.h"

#include <memory>
#include <string>

namespace quilla::backup {

class ArchiveSealing
{
public:
    ArchiveSealing(quilla::storage::FileSystem& writeFs, std::string archivePath);

    // Takes the folder's lock and removes leftovers; false (with the reason) when another run
    // holds the lock or the archive's name is taken by something that is not a regular file.
    bool Begin(std::string& error);
    BackupArchive::Outcome Seal(const DiarySet& diary, const ArchiveKey& key,
                                quilla::storage::FileSystem& readFs, BackupManifest& manifest,
                                std::string& error);
    // Checks the sealed file with `key` against `manifest`, then puts it in place.
    BackupArchive::Outcome Commit(const ArchiveKey& key, const BackupManifest& manifest,
                                  std::string& error);

    // True when the name is a leftover of an interrupted sealing.
    static bool IsLeftover(const std::string& name);

private:
    quilla::storage::FileSystem& fs_;
    std::string archive_;
    std::string folder_;
    PlacementLock lock_;
    std::unique_ptr<quilla::storage::TempFile> temp_;
};

} // namespace quilla::backup
