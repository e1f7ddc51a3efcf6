#pragma once

// Puts a finished copy of a diary in place of another copy in the same folder: the index file
// "N.qli" and the companion folder "N" are two names, and two renames cannot happen at once.
// The copy is first written whole into a staging folder beside them (".N.quilla-new"); a small
// journal (".N.quilla-switch") is written only then. The old pair moves aside into
// ".N.quilla-old" and the new pair moves in. Whoever finds the journal later (a crash came in
// between) finishes the switch: the new copy was complete before the journal existed. Without a
// journal, the staging and old folders are leftovers and go.
//
// The same switch serves a backup written over an older backup and a diary restored in place.

#include "backup/DiarySet.h"
#include "backup/PlacementLock.h"
#include "storage/FileSystem.h"

#include <string>

namespace quilla::backup {

class DiaryPlacement
{
public:
    DiaryPlacement(quilla::storage::FileSystem& fs, std::string folder, std::string name);

    // The folder a new copy is written into before Switch: holds "N.qli" and "N/".
    const std::string& StagingFolder() const { return staging_; }
    std::string TargetIndex() const;
    std::string TargetFolder() const;

    // Takes the folder's lock (held until the placement goes), finishes an
    // interrupted switch, or clears what an unfinished copy left; then creates an empty staging
    // folder. False (with the reason) when that cannot be done or another process holds the lock.
    bool Prepare(std::string& error);

    // Moves the staged copy in place of the current pair (which may be missing). On a failure
    // the current pair is put back whole when possible; otherwise the journal stays and the
    // next Prepare or Recover finishes the switch. `failedPath` names the file concerned.
    bool Switch(std::string& failedPath, std::string& error);

    // Takes the lock as Prepare does; finishes an interrupted switch; without a journal removes
    // leftovers. True when nothing is left to do.
    bool Recover(std::string& error);

    // Removes the staging folder and all in it (after a failed copy).
    void Abandon();

    // True while a journal says a switch was cut short.
    bool Interrupted() const;
    // True when Prepare or Recover found a switch cut short and finished it.
    bool FinishedEarlierSwitch() const { return finishedEarlier_; }

    enum class Leftover { None, Finished, Busy, Failed };
    // For every reader of a diary (the program's open, quillactl, a backup or restore): a
    // backup or restore into the diary's folder that was cut short between its renames is
    // finished first, so that the index file and its folder belong together again. Busy while
    // another process is still placing a copy there (nothing is touched then).
    static Leftover FinishInterrupted(const std::string& indexPath, std::string& error);

    // Removes a folder and everything below it; false when something could not be removed.
    static bool RemoveTree(const std::string& path);

private:
    bool RollForward(std::string& failedPath, std::string& error);
    bool RollBack(std::string& error);
    // Files that are not the diary's own, left in the old companion folder, move into the new
    // one (and back, when a switch is taken back): nothing the user put there is lost.
    bool MoveForeignFiles(const std::string& oldFolder, const std::string& newFolder,
                          std::string& failedPath, std::string& error);
    bool Finish(std::string& error);

    quilla::storage::FileSystem& fs_;
    std::string folder_;
    std::string name_;
    std::string staging_;
    std::string old_;
    std::string journal_;
    PlacementLock lock_;
    bool finishedEarlier_ = false;
};

} // namespace quilla::backup
