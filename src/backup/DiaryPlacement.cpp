/*
 * Swaps a staged copy of a diary (index file plus companion folder) in for the current pair. It
 * uses three hidden siblings: a staging folder, an old folder and a journal file. Prepare takes
 * the folder lock, lets Recover finish or clear any earlier attempt, and creates the empty staging
 * folder; the caller fills it and then calls Switch. Switch makes the journal durable, and
 * RollForward moves the current pair aside and the staged pair in. Finish deletes the journal and
 * both hidden folders, while RollBack undoes a partial RollForward when it can.
 */
#include "backup/DiaryPlacement.h"

#include "storage/PairSwitch.h"

#include <array>
#include <filesystem>

namespace quilla::backup {

namespace {

// Only the journal's existence is tested (Interrupted); its text is written here and read nowhere
// in this file.
constexpr const char* kJournalText = "quilla placement 1\n";

} // namespace

// lock_ is built from folder_, which is declared before it and so already holds the moved-in path;
// the parameter itself has been moved from by then.
DiaryPlacement::DiaryPlacement(quilla::storage::FileSystem& fs, std::string folder,
                               std::string name)
    : fs_(fs), folder_(std::move(folder)), name_(std::move(name)), lock_(folder_)
{
    // For folder "/d" and name "Travel" these are "/d/.Travel.quilla-new", "/d/.Travel.quilla-old"
    // and "/d/.Travel.quilla-switch".
    staging_ = JoinPath(folder_, "." + name_ + ".quilla-new");
    old_ = JoinPath(folder_, "." + name_ + ".quilla-old");
    journal_ = JoinPath(folder_, "." + name_ + ".quilla-switch");
}

std::string DiaryPlacement::TargetIndex() const
{
    return JoinPath(folder_, name_ + ".qli");
}

std::string DiaryPlacement::TargetFolder() const
{
    return JoinPath(folder_, name_);
}

bool DiaryPlacement::Interrupted() const
{
    return fs_.Exists(journal_);
}

bool DiaryPlacement::RemoveTree(const std::string& path)
{
    std::error_code ec;
    // Errors are collected in ec instead of thrown, and a path that does not exist counts as
    // success.
    std::filesystem::remove_all(path, ec);
    return !ec;
}

void DiaryPlacement::Abandon()
{
    RemoveTree(staging_);
}

bool DiaryPlacement::Prepare(std::string& error)
{
    // The parent folder is made first so the lock has a directory to open. Recover runs before the
    // staging folder is created, so a leftover staging folder is deleted rather than written into
    // again.
    if (!fs_.MakeDirectory(folder_, error) || !Recover(error)) {
        return false;
    }
    // The staging folder holds the companion folder "N/" from the start; the index file is
    // expected beside it.
    if (!fs_.MakeDirectory(staging_, error) ||
        !fs_.MakeDirectory(JoinPath(staging_, name_), error)) {
        return false;
    }
    return true;
}

bool DiaryPlacement::Recover(std::string& error)
{
    // The lock is tried only when the folder exists. Acquire returns at once when this object
    // already holds it, as after FinishInterrupted.
    if (fs_.Exists(folder_) && !lock_.Acquire(error)) {
        return false;
    }
    if (Interrupted()) {
        // The journal is written only once the new copy is whole: it is finished, never undone.
        std::string failedPath;
        if (!RollForward(failedPath, error)) {
            error = "an earlier switch could not be finished (" + failedPath + "): " + error;
            return false;
        }
        // Set before Finish, so the earlier switch is reported as finished even if the tidying in
        // Finish fails.
        finishedEarlier_ = true;
        return Finish(error);
    }
    // No journal: an unfinished copy, or a switch whose old copy was not yet removed.
    if ((fs_.Exists(staging_) && !RemoveTree(staging_)) ||
        (fs_.Exists(old_) && !RemoveTree(old_))) {
        error = "the leftovers of an unfinished backup cannot be removed from " + folder_;
        return false;
    }
    return true;
}

DiaryPlacement::Leftover DiaryPlacement::FinishInterrupted(const std::string& indexPath,
                                                           std::string& error)
{
    DiarySet set;
    // An unnamable path returns None with error filled in; callers tell that case apart only by
    // the error text.
    if (!DiarySet::Describe(indexPath, set, error)) {
        return Leftover::None;
    }
    auto& fs = quilla::storage::FileSystem::Default();
    // A placement on the default file system for the diary's own folder and name; its lock is
    // released when it goes out of scope.
    DiaryPlacement place(fs, set.Parent(), set.Name());
    if (!place.Interrupted()) {
        return Leftover::None; // the common case costs one look
    }
    // Taken here so that a folder busy with another placement gives Busy, not Failed. Recover's
    // own Acquire then returns true at once.
    if (!place.lock_.Acquire(error)) {
        return Leftover::Busy;
    }
    if (!place.Recover(error)) {
        return Leftover::Failed;
    }
    return Leftover::Finished;
}

bool DiaryPlacement::Switch(std::string& failedPath, std::string& error)
{
    // The journal is the path named for failures of opening, writing or closing it.
    failedPath = journal_;
    if (!fs_.MakeDirectory(old_, error)) {
        failedPath = old_;
        return false;
    }
    // The staged files are on disk; now their names too, before the journal promises them.
    if (!fs_.SyncDirectory(JoinPath(staging_, name_), error) ||
        !fs_.SyncDirectory(staging_, error)) {
        failedPath = staging_;
        return false;
    }
    const int fd =
        fs_.Open(journal_, quilla::storage::FileSystem::OpenMode::ReadWriteCreate, error);
    if (fd < 0) {
        return false;
    }
    const std::string text = kJournalText;
    std::string ignored;
    // On a failed write or sync the journal is deleted, so no journal promises a switch whose
    // staged copy was never confirmed.
    if (!fs_.WriteAt(fd, 0, text.data(), text.size(), error) || !fs_.Sync(fd, error)) {
        fs_.Close(fd, ignored);
        fs_.Remove(journal_, ignored);
        return false;
    }
    // Syncing the folder makes the journal's name durable before any rename happens.
    if (!fs_.Close(fd, error) || !fs_.SyncDirectory(folder_, error)) {
        fs_.Remove(journal_, ignored);
        return false;
    }
    // If RollBack restores the old pair, only RollForward's error is returned. Otherwise the
    // journal stays, and the next Prepare or Recover finishes the switch.
    if (!RollForward(failedPath, error)) {
        std::string backError;
        if (RollBack(backError)) {
            return false;
        }
        error += "; the switch will be finished the next time (" + backError + ")";
        return false;
    }
    std::string finishError;
    if (!Finish(finishError)) {
        // The new copy is in place; only tidying up is left for the next time.
        return true;
    }
    return true;
}

// Resumable item by item: an item whose staged copy is gone counts as already moved. Example:
// after a crash that came once the index was in place, a rerun skips "N.qli" and moves only "N".
bool DiaryPlacement::RollForward(std::string& failedPath, std::string& error)
{
    if (!fs_.MakeDirectory(old_, error)) {
        failedPath = old_;
        return false;
    }
    const std::array<std::string, 2> items{name_ + ".qli", name_};
    for (const std::string& item : items) {
        const std::string fresh = JoinPath(staging_, item);
        const std::string current = JoinPath(folder_, item);
        const std::string aside = JoinPath(old_, item);
        if (!fs_.Exists(fresh)) {
            continue; // already moved in
        }
        if (fs_.Exists(current)) {
            // An old copy already set aside is never overwritten. After a crash between the two
            // renames of one item, current is missing, so this branch is skipped and only the
            // fresh copy moves in.
            if (fs_.Exists(aside)) {
                failedPath = aside;
                error = "an old copy is already set aside there";
                return false;
            }
            if (!fs_.Rename(current, aside, error)) {
                failedPath = current;
                return false;
            }
        }
        if (!fs_.Rename(fresh, current, error)) {
            failedPath = current;
            return false;
        }
    }
    // The renames are made durable before the user's files are carried over.
    if (!fs_.SyncDirectory(folder_, error)) {
        failedPath = folder_;
        return false;
    }
    return MoveForeignFiles(JoinPath(old_, name_), JoinPath(folder_, name_), failedPath, error);
}

bool DiaryPlacement::RollBack(std::string& error)
{
    // The reverse order of RollForward: the folder first, then the index.
    const std::array<std::string, 2> items{name_, name_ + ".qli"};
    for (const std::string& item : items) {
        const std::string fresh = JoinPath(staging_, item);
        const std::string current = JoinPath(folder_, item);
        const std::string aside = JoinPath(old_, item);
        if (!fs_.Exists(aside)) {
            continue;
        }
        std::string ignored;
        // The user's files moved into the new folder go back into the old one before the new
        // folder leaves.
        if (item == name_ && fs_.Exists(current) &&
            !MoveForeignFiles(current, aside, ignored, error)) {
            return false;
        }
        // The new item returns to staging, freeing its place for the old item set aside.
        if (fs_.Exists(current) && !fs_.Rename(current, fresh, error)) {
            return false;
        }
        if (!fs_.Rename(aside, current, error)) {
            return false;
        }
    }
    // The journal goes only once every item is back; the deletions below may leave leftovers that
    // the next Recover clears.
    if (!fs_.Remove(journal_, error) || !fs_.SyncDirectory(folder_, error)) {
        return false;
    }
    RemoveTree(old_);
    Abandon();
    return true;
}

bool DiaryPlacement::MoveForeignFiles(const std::string& oldFolder, const std::string& newFolder,
                                      std::string& failedPath, std::string& error)
{
    std::vector<std::string> names;
    if (!fs_.Exists(oldFolder)) {
        return true;
    }
    if (!fs_.List(oldFolder, names, error)) {
        failedPath = oldFolder;
        return false;
    }
    // Example with name "Travel": own is "Travel.ql", so "Travel.qld" (one letter more) is the
    // diary's own file. "Travel.ql", "Travel.qlxx" and "notes.txt" move.
    const std::string own = name_ + ".ql";
    for (const std::string& n : names) {
        const bool ours = (n.starts_with(own) && n.size() == own.size() + 1) ||
                          n == ".quilla-backup" || quilla::storage::IsLeftoverName(n);
        const std::string target = JoinPath(newFolder, n);
        // A name that already exists in the new folder is left where it is, never replaced.
        if (!ours && !fs_.Exists(target) && !fs_.Rename(JoinPath(oldFolder, n), target, error)) {
            failedPath = JoinPath(oldFolder, n);
            return false;
        }
    }
    return true;
}

bool DiaryPlacement::Finish(std::string& error)
{
    // Once the journal is gone, a failure to delete the old or staging folder only leaves
    // leftovers, which Recover deletes later; those results are ignored.
    if (!fs_.Remove(journal_, error) || !fs_.SyncDirectory(folder_, error)) {
        return false;
    }
    RemoveTree(old_);
    RemoveTree(staging_);
    return true;
}

} // namespace quilla::backup
