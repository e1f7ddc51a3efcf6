/*
 * Checks a backup and restores it as a diary. Open decides whether the source is a sealed archive
 * or a folder copy. It unlocks and verifies an archive, or compares a folder's files with its
 * manifest and reads it as a diary, and keeps the result in checked_. RestoreTo needs a prior
 * Open: it refuses what checked_ forbids, takes a DiaryPlacement, stages the files, repoints the
 * scratch pads, checks the staged copy and only then switches it in. Check and Restore wrap this
 * in a fresh instance per call.
 */
#include "backup/BackupRestore.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/DiaryName.h"
#include "backup/DiaryPlacement.h"
#include "backup/NoLinkFileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace quilla::backup {

namespace {

using quilla::storage::FileSystem;

// Reads in 1 MiB pieces up to the size taken at open; a read of zero bytes ends with failure, so a
// file that shrinks cannot loop forever. The descriptor is closed whether or not the reads
// succeeded.
bool DigestOf(FileSystem& fs, const std::string& path, std::uint64_t& size, std::string& hex,
              std::string& error)
{
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadOnly, error);
    if (fd < 0) {
        return false;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    Digest digest;
    bool ok = fs.Size(fd, size, error);
    for (std::uint64_t offset = 0; ok && offset < size;) {
        std::size_t got = 0;
        ok = fs.ReadAt(fd, offset, buffer.data(), buffer.size(), got, error) && got > 0;
        digest.Add(buffer.data(), got);
        offset += got;
    }
    std::string ignored;
    fs.Close(fd, ignored);
    hex = digest.Hex();
    return ok;
}

bool IsFolderItself(const std::string& path)
{
    struct stat st
    {
    };
    // lstat does not follow a final link, so a link to a folder is not taken for the folder.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool AnythingAt(const std::string& path)
{
    struct stat st
    {
    };
    // Also true for a dangling link, so a link counts as something at the path.
    return ::lstat(path.c_str(), &st) == 0;
}

// The path the user named, with links in it resolved once: that choice is the user's. Inside
// the backup nothing is followed.
std::string RealSource(const std::string& path)
{
    // When the path cannot be resolved, it is used as given.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return path;
    }
    std::string out = real;
    std::free(real);
    return out;
}

} // namespace

BackupRestore::BackupRestore() = default;
BackupRestore::~BackupRestore() = default;

void BackupRestore::CheckAgainstManifest(const std::string& indexPath, DiaryCheckResult& result)
{
    DiarySet set;
    std::string error;
    if (!DiarySet::Describe(indexPath, set, error)) {
        result.AddProblem(error);
        return;
    }
    // Refused before the list is read, so the list is never reached through a linked folder.
    if (!IsFolderItself(set.CompanionFolder())) {
        result.AddProblem("the backup's folder " + set.CompanionFolder() +
                          " is missing, or is a link to another folder");
        return;
    }
    NoLinkFileSystem plain;
    std::string text;
    const std::string listPath = JoinPath(set.CompanionFolder(), BackupManifest::kFileName);
    BackupManifest manifest;
    if (!AnythingAt(listPath)) {
        // Without its list a copy cannot be told from a damaged or a made-up one.
        result.AddProblem("this is not a backup made by Quilla: its list of files (" +
                          std::string(BackupManifest::kFileName) + ") is missing");
        return;
    }
    // The list is read through NoLinkFileSystem and must name the same diary as the index.
    if (!ReadWholeFile(plain, listPath, text, error) || !BackupManifest::Parse(text, manifest) ||
        manifest.name != set.Name()) {
        result.AddProblem("the backup's list of files cannot be read");
        return;
    }
    // Each file the diary can have is checked: one that is not plain is damaged; one present but
    // unlisted is damaged; a listed one that is absent or unreadable is damaged; one whose size or
    // digest differs from the list is damaged. An absent, unlisted file is fine.
    for (const DiaryFile& f : set.Files()) {
        const ManifestFile* listed = manifest.Find(f.relative);
        std::string why;
        if (!NoLinkFileSystem::PlainOrMissing(f.path, why)) {
            result.AddDamaged(f.relative, f.shortName + " " + why);
            continue;
        }
        const bool there = plain.Exists(f.path);
        if (listed == nullptr) {
            if (there) {
                result.AddDamaged(
                    f.relative, f.shortName + " is not one of the files the backup was made with");
            }
            continue;
        }
        std::uint64_t size = 0;
        std::string hex;
        if (!there || !DigestOf(plain, f.path, size, hex, error)) {
            result.AddDamaged(f.relative,
                              f.shortName + " is missing from the backup or cannot be read");
        } else if (size != listed->size || hex != listed->digest) {
            result.AddDamaged(f.relative,
                              f.shortName + " was changed or damaged since the backup was made");
        }
    }
}

BackupRestore::Outcome BackupRestore::Open(const std::string& source, const std::string& passphrase,
                                           DiaryCheckResult& result)
{
    // Each call starts over; an early return leaves opened_ false, so RestoreTo will not run.
    result = DiaryCheckResult{};
    opened_ = false;
    source_ = source;
    // This choice steers every later step: archives are unlocked and verified, folders are
    // compared with their manifest.
    archive_ = BackupArchive::LooksLikeArchive(source);
    std::string why;
    if (archive_) {
        key_ = std::make_unique<ArchiveKey>();
        std::string error;
        // Verify runs only after Unlock succeeds; either may report WrongPassphrase, the only
        // outcome kept apart from Refused.
        BackupArchive::Outcome o = BackupArchive::Unlock(source, passphrase, *key_, error);
        if (o == BackupArchive::Outcome::Ok) {
            o = BackupArchive::Verify(source, *key_, result.manifest, error);
        }
        if (o == BackupArchive::Outcome::WrongPassphrase) {
            result.AddProblem(BackupArchive::Describe(o));
            return Outcome::WrongPassphrase;
        }
        if (o != BackupArchive::Outcome::Ok) {
            result.AddProblem(BackupArchive::Describe(o) + " (" + error + ")");
            return Outcome::Refused;
        }
        name_ = result.manifest.name;
        if (!AcceptableDiaryName(name_, why)) {
            result.AddProblem("the diary's name in the archive " + why);
            return Outcome::Refused;
        }
        // What the archive claims until it was restored and read.
        result.entries = result.manifest.entries;
        result.bytes = result.manifest.TotalSize();
        checked_ = result;
        opened_ = true;
        return Outcome::Ok;
    }
    // For a folder, links in the user's path are resolved once; the checks below then refuse links
    // inside the backup.
    source_ = RealSource(source);
    std::string error;
    if (!DiarySet::Describe(source_, set_, error)) {
        result.AddProblem(error);
        return Outcome::Refused;
    }
    name_ = set_.Name();
    if (!AcceptableDiaryName(name_, why)) {
        result.AddProblem("the backup's name " + why);
        return Outcome::Refused;
    }
    CheckAgainstManifest(source_, result);
    // Read through only when every file is a plain one: the engine would follow a link.
    if (result.Sound()) {
        // The diary's own check adds its counts, problems and damaged files to those found against
        // the manifest.
        DiaryCheckResult read = CheckDiary(source_);
        result.entries = read.entries;
        result.bytes = read.bytes;
        result.problems.insert(result.problems.end(), read.problems.begin(), read.problems.end());
        result.damaged.insert(result.damaged.end(), read.damaged.begin(), read.damaged.end());
    }
    // opened_ is set even when the result is refused, so a partial restore can go on with checked_
    // listing the damaged files.
    checked_ = result;
    opened_ = true;
    return result.Sound() ? Outcome::Ok : Outcome::Refused;
}

BackupRestore::Outcome BackupRestore::Stage(const RestoreRequest& request, const std::string& name,
                                            const std::string& staging, FileSystem& fs,
                                            std::string& failedFile, std::string& error)
{
    if (archive_) {
        const BackupArchive::Outcome o =
            BackupArchive::Extract(source_, *key_, checked_.manifest, staging, name, fs, error);
        // A write failure is Failed; any other outcome lays the fault on the archive and is
        // Refused.
        if (o != BackupArchive::Outcome::Ok) {
            failedFile = source_;
            return o == BackupArchive::Outcome::CannotWrite ? Outcome::Failed : Outcome::Refused;
        }
        return Outcome::Ok;
    }
    NoLinkFileSystem plain;
    // Reads the backup without following links and writes through `fs`.
    BackupMaker copier(plain, fs);
    // A partial restore leaves out the files found damaged, named as they are in the backup.
    if (request.partial) {
        std::vector<std::string> leaveOut;
        for (const FileProblem& p : checked_.damaged) {
            leaveOut.push_back(p.relative);
        }
        copier.SetLeaveOut(leaveOut);
    }
    BackupManifest copied;
    // No manifest is written and no final folder is given, so the pads are left for RestoreTo to
    // repoint after staging.
    if (!copier.Stage(set_, staging, false, copied, failedFile, error, name)) {
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

BackupRestore::Outcome BackupRestore::RestoreTo(const RestoreRequest& request, FileSystem& fs,
                                                DiaryCheckResult& result, std::string& failedFile,
                                                std::string& error)
{
    failedFile.clear();
    if (!opened_) {
        error = "the backup was not opened";
        return Outcome::Failed;
    }
    const std::string name = request.destName.empty() ? name_ : request.destName;
    std::string why;
    if (!AcceptableDiaryName(name, why)) {
        error = "the name " + name + " " + why;
        result.AddProblem(error);
        return Outcome::Refused;
    }
    // A backup with problems is refused unless the request is partial and every problem is a
    // damaged file.
    if (!checked_.Sound() && !(request.partial && checked_.OnlyDamagedFiles())) {
        result = checked_;
        error = result.problems.front();
        return Outcome::Refused;
    }
    // For a folder source, restoring into its own parent under its own name would write over it;
    // an archive has no such folder.
    if (!archive_ && SameFile(set_.Parent(), request.destFolder) && name == name_) {
        error = "The backup cannot be restored over itself.";
        result.AddProblem(error);
        return Outcome::Refused;
    }

    // The lock first, then the look at the destination: a second restore to the same name
    // waits for nothing and replaces nothing.
    DiaryPlacement place(fs, request.destFolder, name);
    if (!place.Prepare(error)) {
        failedFile = request.destFolder;
        return Outcome::Failed;
    }
    // Without `replace`, anything at the target index or folder, a dangling link included, stops
    // the restore and releases the placement.
    if (!request.replace && (AnythingAt(place.TargetIndex()) || AnythingAt(place.TargetFolder()))) {
        place.Abandon();
        error = "there is a diary " + place.TargetIndex() + " already" +
                (place.FinishedEarlierSwitch()
                     ? " (an earlier restore or backup to it was cut short and has now been "
                       "finished)"
                     : std::string()) +
                "; restore under another name, or move that diary away first";
        return Outcome::Exists;
    }
    if (const Outcome o = Stage(request, name, place.StagingFolder(), fs, failedFile, error);
        o != Outcome::Ok) {
        place.Abandon();
        return o;
    }
    const std::string stagedIndex = JoinPath(place.StagingFolder(), name + ".qli");
    // The pads are pointed at the destination folder under the new name, where the diary will lie
    // after Switch.
    if (!BackupMaker::RepointPads(stagedIndex, name_, JoinPath(request.destFolder, name), name, fs,
                                  error)) {
        place.Abandon();
        failedFile = stagedIndex;
        error =
            "the restored diary's scratch pads cannot be pointed at its own pad files: " + error;
        return Outcome::Failed;
    }
    // What was written reads as a diary before it takes any place.
    DiaryCheckResult staged = CheckDiary(stagedIndex);
    // The files a partial restore leaves out, by their staged names.
    std::vector<std::string> leftOut;
    // Damaged names renamed to the target: backup "Travel" restored as "Trip" turns
    // "Travel/Travel.qld" into "Trip/Trip.qld".
    for (const FileProblem& p : checked_.damaged) {
        leftOut.push_back(RenamedRelative(p.relative, name_, name));
    }
    // True when the check found only damaged files and each of them was left out on purpose.
    const auto onlyLeftOut = [&](const DiaryCheckResult& r) {
        return r.OnlyDamagedFiles() &&
               std::all_of(r.damaged.begin(), r.damaged.end(), [&](const FileProblem& p) {
                   return std::find(leftOut.begin(), leftOut.end(), p.relative) != leftOut.end();
               });
    };
    // Files damaged in staging are removed and added to leftOut, then the copy is checked again
    // without them.
    if (!staged.Sound() && request.partial && staged.OnlyDamagedFiles()) {
        // The rest without the damaged files; texts without their index are of no use.
        for (const FileProblem& p : staged.damaged) {
            std::string ignored;
            fs.Remove(JoinPath(place.StagingFolder(), p.relative), ignored);
            leftOut.push_back(p.relative);
            if (p.relative == name + ".qli") {
                fs.Remove(JoinPath(place.StagingFolder(), name + "/" + name + ".qld"), ignored);
            }
        }
        staged = CheckDiary(stagedIndex);
    }
    // Anything else wrong with the staged copy abandons it before it takes any place.
    if (!staged.Sound() && !(request.partial && onlyLeftOut(staged))) {
        place.Abandon();
        result = staged;
        error = staged.problems.front();
        return Outcome::Refused;
    }
    // On failure the placement is not abandoned here; failedFile and error are whatever Switch
    // set.
    if (!place.Switch(failedFile, error)) {
        return Outcome::Failed;
    }
    // What was restored, not what the backup claimed.
    result = staged;
    // The manifest is the one checked at Open, kept with the staged result.
    result.manifest = checked_.manifest;
    return Outcome::Ok;
}

BackupRestore::Outcome BackupRestore::Check(const std::string& source,
                                            const std::string& passphrase, DiaryCheckResult& result)
{
    // A fresh instance, so nothing opened here outlives the call.
    BackupRestore restore;
    return restore.Open(source, passphrase, result);
}

BackupRestore::Outcome BackupRestore::Restore(const RestoreRequest& request, FileSystem& fs,
                                              DiaryCheckResult& result, std::string& failedFile,
                                              std::string& error)
{
    failedFile.clear();
    BackupRestore restore;
    const Outcome opened = restore.Open(request.source, request.passphrase, result);
    // A refused backup still goes on to RestoreTo when the request is partial and only files are
    // damaged; RestoreTo tests that again against checked_.
    if (opened != Outcome::Ok &&
        !(opened == Outcome::Refused && request.partial && result.OnlyDamagedFiles())) {
        error = result.problems.empty() ? std::string() : result.problems.front();
        return opened;
    }
    return restore.RestoreTo(request, fs, result, failedFile, error);
}

} // namespace quilla::backup
