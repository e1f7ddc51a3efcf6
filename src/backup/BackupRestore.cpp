#include "backup/BackupRestore.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/DiaryPlacement.h"
#include "storage/CDiaryDatabase.h"

#include <sys/stat.h>

namespace quilla::backup {

namespace {

using quilla::storage::FileSystem;

bool DigestOf(const std::string& path, std::uint64_t& size, std::string& hex)
{
    FileSystem& fs = FileSystem::Default();
    std::string error;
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
    fs.Close(fd, error);
    hex = digest.Hex();
    return ok;
}

class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport&) override {}
};

// The scratch pad table names the diary's own pad files by their full paths: in a diary
// restored under another name or in another folder they would still be the original's files.
// Slots that name the backed-up diary's own pads are pointed at the restored diary's.
void PointPadsHome(const std::string& stagedIndex, const std::string& sourceName,
                   const RestoreRequest& request, FileSystem& fs)
{
    DiarySet staged;
    std::string error;
    if (!DiarySet::Describe(stagedIndex, staged, error) ||
        !fs.Exists(JoinPath(staged.CompanionFolder(), request.destName + ".qlt"))) {
        return;
    }
    QuietReporter quiet;
    DiaryOptions options;
    options.reporter = &quiet;
    options.fileSystem = &fs;
    CDiaryDatabase db(0, stagedIndex, staged.ExtensionOffset(), options);
    if (!db.ReadScratchPads()) {
        return;
    }
    const std::string home = JoinPath(request.destFolder, request.destName);
    bool changed = false;
    for (int slot = 0; slot < ScratchPadTable::kSlotCount; ++slot) {
        const std::string path = db.scratch_pads.Path(slot);
        for (char k = '0'; k <= '4'; ++k) {
            const std::string own = "/" + sourceName + "/" + sourceName + ".ql" + k;
            if (path.ends_with(own)) {
                const std::string moved = JoinPath(home, request.destName + ".ql" + k);
                if (moved != path) {
                    db.scratch_pads.SetPath(slot, moved);
                    changed = true;
                }
            }
        }
    }
    if (changed) {
        db.WriteScratchPads();
    }
}

} // namespace

void BackupRestore::CheckAgainstManifest(const std::string& indexPath,
                                         std::vector<std::string>& problems)
{
    DiarySet set;
    std::string error;
    if (!DiarySet::Describe(indexPath, set, error)) {
        problems.push_back(error);
        return;
    }
    std::string text;
    const std::string listPath = JoinPath(set.CompanionFolder(), BackupManifest::kFileName);
    if (!FileSystem::Default().Exists(listPath)) {
        return; // a copy made by hand: only its contents can be checked
    }
    BackupManifest manifest;
    if (!ReadWholeFile(FileSystem::Default(), listPath, text, error) ||
        !BackupManifest::Parse(text, manifest) || manifest.name != set.Name()) {
        problems.push_back("the backup's list of files cannot be read");
        return;
    }
    for (const DiaryFile& f : set.Files()) {
        const ManifestFile* listed = manifest.Find(f.relative);
        const bool there = FileSystem::Default().Exists(f.path);
        if (listed == nullptr) {
            if (there) {
                problems.push_back(f.shortName +
                                   " is not one of the files the backup was made with");
            }
            continue;
        }
        std::uint64_t size = 0;
        std::string hex;
        if (!there || !DigestOf(f.path, size, hex)) {
            problems.push_back(f.shortName + " is missing from the backup or cannot be read");
        } else if (size != listed->size || hex != listed->digest) {
            problems.push_back(f.shortName + " was changed or damaged since the backup was made");
        }
    }
}

BackupRestore::Outcome BackupRestore::Check(const std::string& source,
                                            const std::string& passphrase, DiaryCheckResult& result)
{
    result = DiaryCheckResult{};
    if (BackupArchive::LooksLikeArchive(source)) {
        BackupManifest manifest;
        std::string error;
        const BackupArchive::Outcome o = BackupArchive::Verify(source, passphrase, manifest, error);
        if (o == BackupArchive::Outcome::WrongPassphrase) {
            result.problems.push_back(BackupArchive::Describe(o));
            return Outcome::WrongPassphrase;
        }
        if (o != BackupArchive::Outcome::Ok) {
            result.problems.push_back(BackupArchive::Describe(o) + " (" + error + ")");
            return Outcome::Refused;
        }
        result.entries = manifest.entries;
        result.bytes = manifest.TotalSize();
        result.manifest = manifest;
        return Outcome::Ok;
    }
    CheckAgainstManifest(source, result.problems);
    DiaryCheckResult read = CheckDiary(source);
    result.entries = read.entries;
    result.bytes = read.bytes;
    result.problems.insert(result.problems.end(), read.problems.begin(), read.problems.end());
    return result.Sound() ? Outcome::Ok : Outcome::Refused;
}

BackupRestore::Outcome BackupRestore::Restore(const RestoreRequest& request, FileSystem& fs,
                                              DiaryCheckResult& result, std::string& failedFile,
                                              std::string& error)
{
    failedFile.clear();
    const bool archive = BackupArchive::LooksLikeArchive(request.source);
    DiarySet source;
    if (!archive) {
        if (!DiarySet::Describe(request.source, source, error)) {
            result.problems.push_back(error);
            return Outcome::Refused;
        }
        if (SameFile(source.Parent(), request.destFolder) && source.Name() == request.destName) {
            error = "The backup cannot be restored over itself.";
            result.problems.push_back(error);
            return Outcome::Refused;
        }
    }
    if (const Outcome o = Check(request.source, request.passphrase, result); o != Outcome::Ok) {
        error = result.problems.empty() ? std::string() : result.problems.front();
        return o;
    }

    DiaryPlacement place(fs, request.destFolder, request.destName);
    if (!place.Prepare(error)) {
        failedFile = request.destFolder;
        return Outcome::Failed;
    }
    std::string sourceName = source.Name();
    if (archive) {
        const BackupManifest& manifest = result.manifest;
        sourceName = manifest.name;
        const BackupArchive::Outcome o =
            BackupArchive::Extract(request.source, request.passphrase, manifest,
                                   place.StagingFolder(), request.destName, fs, error);
        if (o != BackupArchive::Outcome::Ok) {
            place.Abandon();
            failedFile = request.source;
            return o == BackupArchive::Outcome::CannotWrite ? Outcome::Failed : Outcome::Refused;
        }
    } else {
        BackupMaker copier(FileSystem::Default(), fs);
        BackupManifest copied;
        if (!copier.Stage(source, place.StagingFolder(), false, copied, failedFile, error,
                          request.destName)) {
            place.Abandon();
            return Outcome::Failed;
        }
    }
    const std::string stagedIndex = JoinPath(place.StagingFolder(), request.destName + ".qli");
    PointPadsHome(stagedIndex, sourceName, request, fs);
    // What was written reads as a diary before it takes any place.
    const DiaryCheckResult staged = CheckDiary(stagedIndex);
    if (!staged.Sound()) {
        place.Abandon();
        result.problems = staged.problems;
        error = staged.problems.front();
        return Outcome::Refused;
    }
    if (!place.Switch(failedFile, error)) {
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

} // namespace quilla::backup
