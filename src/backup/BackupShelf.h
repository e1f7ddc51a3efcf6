#pragma once

// Where the backups of one diary are kept and found again: a folder per diary below the
// backups folder ("Travel-1a2b3c4d", the diary's name and a digest of its path, so that two
// diaries of one name keep apart). Automatic backups lie in it as "auto-YYYYMMDD-HHMMSS"
// folders, each a whole copy; manual backups and sealed archives made elsewhere are
// remembered in its "manual.list" so that a restore can offer them too.

#include "backup/DiarySet.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quilla::backup {

struct ShelfEntry
{
    std::string path; // the backup's index file, or the archive
    bool automatic = false;
    bool sealed = false;
    std::int64_t created = 0;  // seconds since 1970; 0 when unknown
    std::int64_t entries = -1; // -1: unknown (a sealed archive before it is opened)
    std::uint64_t bytes = 0;
};

class BackupShelf
{
public:
    static constexpr int kDefaultKeep = 10;

    BackupShelf(std::string root, const DiarySet& diary);

    const std::string& Folder() const { return folder_; }
    // A new automatic backup's folder for the moment `now`, one that does not exist yet.
    std::string AutomaticFolder(std::time_t now) const;
    // True when no automatic backup was made (or is being made) on the local day of `now`.
    bool DueOn(std::time_t now) const;

    // Every backup that is still there, newest first.
    std::vector<ShelfEntry> List() const;
    // Notes a manual backup's index file or an archive.
    void Remember(const std::string& path) const;
    // Removes the whole automatic backups beyond the newest `keep`; never one whose folder's
    // lock is held. Unfinished ones are left for RemoveUnfinished.
    void Prune(int keep) const;

    // True when the automatic backup in `folder` is whole (its list of files was written last).
    bool Whole(const std::string& folder) const;
    // True while a copy is being written into `folder` (its lock is held).
    static bool BeingWritten(const std::string& folder);
    // Removes what an unfinished automatic backup left, unless it is still being written.
    bool RemoveUnfinished(const std::string& folder) const;

private:
    std::vector<std::string> AutomaticFolders() const; // oldest first
    std::string folder_;
    std::string name_;
};

} // namespace quilla::backup
