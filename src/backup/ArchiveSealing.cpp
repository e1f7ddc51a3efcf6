/*
 * Carries one sealing through three calls in order: Begin takes the folder's lock and clears
 * leftovers, Seal writes the diary into a fresh temporary file beside the archive, and Commit
 * reads that file back with the same key before it replaces the archive. The lock is built with
 * the object, and temp_ carries the sealed file from Seal to Commit, so a Commit before any Seal
 * fails.
 */
#include "backup/ArchiveSealing.h"

#include "backup/DiaryName.h"
#include "storage/PairSwitch.h"

#include <cerrno>
#include <sys/stat.h>

namespace quilla::backup {

namespace {

using quilla::storage::FileSystem;
using Outcome = BackupArchive::Outcome;

// Temporary names carry this right after their leading character, which is how IsLeftover tells
// this class's files from others.
constexpr const char* kPrefix = "QLB";

} // namespace

// lock_ is built from folder_, so folder_ must stay declared before lock_ in the class.
ArchiveSealing::ArchiveSealing(FileSystem& writeFs, std::string archivePath)
    : fs_(writeFs), archive_(std::move(archivePath)),
      folder_(quilla::storage::DirectoryOf(archive_)), lock_(folder_)
{
}

bool ArchiveSealing::IsLeftover(const std::string& name)
{
    return quilla::storage::IsLeftoverName(name) && name.compare(1, 3, kPrefix) == 0 &&
           name.ends_with(".tmp");
}

bool ArchiveSealing::Begin(std::string& error)
{
    struct stat st
    {
    };
    // A missing archive passes, since stat fails; only an existing name of another kind is
    // refused, before the lock is taken.
    if (::stat(archive_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = archive_ + " is not a regular file (a folder, a device or a pipe); the archive "
                           "would replace it";
        return false;
    }
    if (!lock_.Acquire(error)) {
        return false;
    }
    // Under the lock no other run is sealing here: what such names hold is left over.
    std::vector<std::string> names;
    std::string ignored;
    if (fs_.List(folder_, names, ignored)) {
        for (const std::string& n : names) {
            if (IsLeftover(n)) {
                fs_.Remove(JoinPath(folder_, n), ignored);
            }
        }
    }
    return true;
}

Outcome ArchiveSealing::Seal(const DiarySet& diary, const ArchiveKey& key, FileSystem& readFs,
                             BackupManifest& manifest, std::string& error)
{
    std::string why;
    if (!AcceptableDiaryName(diary.Name(), why)) {
        error = "the diary's name " + why + "; please rename the diary before backing it up";
        return Outcome::CannotWrite;
    }
    // Each call makes a fresh temporary file, so after repeated Seals temp_ holds only the last
    // one, which Commit checks and places.
    temp_ = std::make_unique<quilla::storage::TempFile>(fs_, archive_, kPrefix);
    if (!temp_->Create(error)) {
        return Outcome::CannotWrite;
    }
    return BackupArchive::Seal(diary, key, readFs, *temp_, manifest, error);
}

Outcome ArchiveSealing::Commit(const ArchiveKey& key, const BackupManifest& manifest,
                               std::string& error)
{
    if (!temp_) {
        error = "nothing was sealed";
        return Outcome::CannotWrite;
    }
    // What lies on disk opens with the key just used and holds this diary, file for file.
    BackupManifest found;
    const Outcome o = BackupArchive::Verify(temp_->Path(), key, found, error);
    if (o != Outcome::Ok) {
        error = "the sealed file does not read back: " + error;
        return Outcome::CannotWrite;
    }
    if (found.Serialize() != manifest.Serialize()) {
        error = "the sealed file does not hold what was sealed";
        return Outcome::CannotWrite;
    }
    if (!temp_->Commit(error)) {
        return Outcome::CannotWrite;
    }
    std::string ignored;
    // A failure to sync the folder is not reported: the archive is already in place.
    fs_.SyncDirectory(folder_, ignored);
    return Outcome::Ok;
}

} // namespace quilla::backup
