/*
 * Copies a diary's files into a staging folder and records what was copied in a manifest.
 * BackupToFolder checks the destination and the diary's journal, has a DiaryPlacement give a
 * staging folder, runs Stage, then switches the staged copy in or abandons it. Stage copies each
 * present file through CopyFile, which digests the bytes as they are read and checks the size
 * written. It may then repoint the copy's scratch pads with RepointPads, re-digesting the
 * rewritten table, and writes the manifest last. Reads go through read_ and writes through write_,
 * so the two file systems can differ.
 */
#include "backup/BackupMaker.h"

#include "backup/BackupArchive.h"
#include "backup/DiaryCheck.h"
#include "backup/DiaryName.h"
#include "backup/DiaryPlacement.h"
#include "storage/CDiaryDatabase.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace quilla::backup {

namespace {

using quilla::storage::FileSystem;

// The copy buffer size: a 2.5 MiB file is read and written in pieces of 1, 1 and 0.5 MiB.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// Stage divides the size of the diary's first file by this to get the manifest's entry count.
constexpr std::uint64_t kIndexRecord = 420;

// Closes a descriptor when the scope ends.
class Descriptor
{
public:
    // Takes ownership of `fd`; a negative value, as Open returns on failure, means there is
    // nothing to close.
    Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
    ~Descriptor()
    {
        // A close failure here is dropped; callers that must know it use Close instead.
        if (fd_ >= 0) {
            std::string ignored;
            fs_.Close(fd_, ignored);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Marks the descriptor closed before closing, so the destructor never closes it a second time
    // even when this close fails, and returns the close's own result.
    bool Close(std::string& error)
    {
        const int fd = fd_;
        fd_ = -1;
        return fs_.Close(fd, error);
    }

private:
    FileSystem& fs_;
    int fd_;
};

} // namespace

bool ReadWholeFile(FileSystem& fs, const std::string& path, std::string& bytes, std::string& error,
                   std::uint64_t limit)
{
    // An open failure leaves a negative descriptor, and the reason is already in `error`.
    Descriptor fd(fs, fs.Open(path, FileSystem::OpenMode::ReadOnly, error));
    if (fd.Get() < 0) {
        return false;
    }
    std::uint64_t size = 0;
    if (!fs.Size(fd.Get(), size, error)) {
        return false;
    }
    // Checked before allocating, so an oversized file is refused without reserving its size in
    // memory.
    if (size > limit) {
        error = "the file is larger than it can be";
        return false;
    }
    bytes.assign(size, '\0');
    std::size_t got = 0;
    if (!fs.ReadAt(fd.Get(), 0, bytes.data(), bytes.size(), got, error)) {
        return false;
    }
    // A read that returns fewer bytes than the size shrinks the result to what was read, instead
    // of leaving trailing zeros.
    bytes.resize(got);
    return true;
}

BackupMaker::BackupMaker(FileSystem& readFs, FileSystem& writeFs) : read_(readFs), write_(writeFs)
{
}

std::string BackupMaker::FailureText(const std::string& failedFile, const std::string& error)
{
    // With no file to name, the error is shown alone.
    if (failedFile.empty()) {
        return error;
    }
    // Only the last path component is named: "/home/u/Travel/Travel.qld" gives "Could not copy
    // Travel.qld: ...".
    const auto slash = failedFile.find_last_of('/');
    return "Could not copy " +
           (slash == std::string::npos ? failedFile : failedFile.substr(slash + 1)) + ": " + error;
}

bool BackupMaker::FolderAllowed(const DiarySet& diary, const std::string& folder, std::string& why)
{
    // SameFile compares the folders as files, not as strings, so two spellings of the same folder
    // are caught.
    if (SameFile(folder, diary.Parent())) {
        why = "This is the folder the diary itself is in: a backup there would replace the diary. "
              "Please choose another folder.";
        return false;
    }
    // Inside the diary's own folder the copy would copy itself.
    for (std::string f = folder; !f.empty();) {
        if (SameFile(f, diary.CompanionFolder())) {
            why = "This folder lies inside the diary's own folder. Please choose another folder.";
            return false;
        }
        const auto slash = f.find_last_of('/');
        if (slash == std::string::npos || slash == 0) {
            break;
        }
        f.resize(slash);
    }
    return true;
}

bool BackupMaker::BackupToFolder(const DiarySet& diary, const std::string& folder,
                                 BackupManifest& manifest, std::string& failedFile,
                                 std::string& error)
{
    if (!FolderAllowed(diary, folder, error)) {
        failedFile.clear();
        return false;
    }
    // An existing journal file refuses the backup before anything is written.
    if (read_.Exists(diary.JournalPath())) {
        failedFile.clear();
        error = "A password change or compaction of this diary was cut short. Open the diary in "
                "Quilla to finish it, then make the backup.";
        return false;
    }
    // After Prepare succeeds, every failure must Abandon the placement; only Switch puts the copy
    // in place of an older one.
    DiaryPlacement place(write_, folder, diary.Name());
    if (!place.Prepare(error)) {
        failedFile = folder;
        return false;
    }
    // The folder is passed as the final folder so the copy's scratch pads point into it, where the
    // copy will lie after Switch.
    if (!Stage(diary, place.StagingFolder(), true, manifest, failedFile, error, {}, folder)) {
        place.Abandon();
        return false;
    }
    return place.Switch(failedFile, error);
}

bool BackupMaker::Stage(const DiarySet& diary, const std::string& staging, bool withManifest,
                        BackupManifest& manifest, std::string& failedFile, std::string& error,
                        const std::string& targetName, const std::string& finalFolder)
{
    const std::string target = targetName.empty() ? diary.Name() : targetName;
    // Warnings describe the last call only.
    warnings_.clear();
    // What a restore refuses as a name is refused here, before anything is copied.
    if (std::string why; !AcceptableDiaryName(target, why)) {
        failedFile.clear();
        error = "The diary's name " + why +
                "; a backup of it could not be restored. Please "
                "rename the diary (its .qli file and its folder) first.";
        return false;
    }
    // Reset so nothing from an earlier call remains; `created` is the time of this call in
    // seconds.
    manifest = BackupManifest{};
    manifest.name = diary.Name();
    manifest.created = static_cast<std::int64_t>(std::time(nullptr));
    const auto& files = diary.Files();
    int done = 0;
    for (const DiaryFile& file : files) {
        // `done` counts files already passed, skipped ones included, so for four files the calls
        // see 0, 1, 2 and 3 with a total of 4.
        if (progress_) {
            progress_(file.shortName, done, static_cast<int>(files.size()));
        }
        ++done;
        // A file the diary never needed yet (no contacts, no voice clips) is not there.
        if (!read_.Exists(file.path) ||
            std::find(leaveOut_.begin(), leaveOut_.end(), file.relative) != leaveOut_.end()) {
            continue;
        }
        ManifestFile copied;
        copied.relative = file.relative;
        // The file is copied under the target's name, while the manifest keeps the source's
        // relative name.
        const std::string placed = RenamedRelative(file.relative, diary.Name(), target);
        if (!CopyFile(file, JoinPath(staging, placed), copied, error)) {
            failedFile = file.path;
            return false;
        }
        // Only the diary's first listed file gives the entry count: a first file of 10 ×
        // kIndexRecord bytes gives 10, any remainder is dropped, and when that file is absent or
        // left out the count stays 0.
        if (&file == &files.front()) {
            manifest.entries = static_cast<std::int64_t>(copied.size / kIndexRecord);
        }
        manifest.files.push_back(copied);
    }
    const std::string stagedIndex = JoinPath(staging, target + ".qli");
    // Repointing rewrites the staged table, so the digest taken while copying the table no longer
    // matches what lies in staging.
    if (!finalFolder.empty()) {
        if (!RepointPads(stagedIndex, diary.Name(), JoinPath(finalFolder, target), target, write_,
                         error)) {
            // Names the staged table, the file RepointPads rewrites.
            failedFile = JoinPath(JoinPath(staging, target), target + ".qlt");
            return false;
        }
        // The list holds the copy's own table, as a restore will find it.
        for (ManifestFile& f : manifest.files) {
            // The table's entry is found by the source's name, but its bytes are re-read from
            // staging under the renamed path, and their size and digest replace the ones taken
            // while copying.
            if (f.relative == diary.Name() + "/" + diary.Name() + ".qlt") {
                std::string bytes;
                if (!ReadWholeFile(
                        write_,
                        JoinPath(staging, RenamedRelative(f.relative, diary.Name(), target)), bytes,
                        error)) {
                    failedFile = f.relative;
                    return false;
                }
                Digest digest;
                digest.Add(bytes.data(), bytes.size());
                f.size = bytes.size();
                f.digest = digest.Hex();
            }
        }
    }
    if (withManifest) {
        // What a restore will check, told now: the copy holds damaged files as they are.
        for (const std::string& p : CheckDiary(stagedIndex).problems) {
            warnings_.push_back(p);
        }
        // The manifest goes into the copy's companion folder and is written after every file, so a
        // copy without it was never finished.
        const std::string listPath = JoinPath(JoinPath(staging, target), BackupManifest::kFileName);
        if (!WriteManifest(listPath, manifest, error)) {
            failedFile = listPath;
            return false;
        }
    }
    return true;
}

namespace {

// Keeps only the text of the last report, so RepointPads can give it as its error; nothing is
// shown.
class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport& r) override { said = r.text; }
    std::string said;
};

} // namespace

bool BackupMaker::RepointPads(const std::string& stagedIndex, const std::string& sourceName,
                              const std::string& home, const std::string& name, FileSystem& fs,
                              std::string& error)
{
    DiarySet staged;
    if (!DiarySet::Describe(stagedIndex, staged, error)) {
        return false;
    }
    // The table is looked for in the staged copy's companion folder under the new name.
    const std::string table = JoinPath(staged.CompanionFolder(), name + ".qlt");
    if (!fs.Exists(table)) {
        return true; // no table: the pads are the diary's own by default
    }
    QuietReporter quiet;
    DiaryOptions options;
    options.reporter = &quiet;
    options.fileSystem = &fs;
    options.readOnly = true; // a short table is read with its defaults, not rewritten here
    ScratchPadTable pads;
    {
        // The reader lives in its own block, so it is gone before the writer opens the same index.
        CDiaryDatabase reader(0, stagedIndex, staged.ExtensionOffset(), options);
        if (!reader.ReadScratchPads()) {
            error = quiet.said.empty() ? "the scratch pad table cannot be read" : quiet.said;
            return false;
        }
        pads = reader.scratch_pads;
    }
    bool changed = false;
    for (int slot = 0; slot < ScratchPadTable::kSlotCount; ++slot) {
        if (pads.IsUnset(slot)) {
            continue;
        }
        const std::string path = pads.Path(slot);
        // Each set slot is compared with the source diary's pad names ".ql0" through ".ql4".
        // Example: source "Travel", home "/backups/Travel", name "Travel" turns
        // "/home/u/Travel/Travel.ql2" into "/backups/Travel/Travel.ql2"; a slot already naming
        // that path is left as it is.
        for (char k = '0'; k <= '4'; ++k) {
            const std::string own = "/" + sourceName + "/" + sourceName + ".ql" + k;
            const std::string moved = JoinPath(home, name + ".ql" + k);
            if (path.ends_with(own) && path != moved) {
                pads.SetPath(slot, moved);
                changed = true;
            }
        }
    }
    // The table is written only when some slot changed, so a copy whose pads already point at its
    // home is not touched.
    if (!changed) {
        return true;
    }
    options.readOnly = false;
    CDiaryDatabase writer(0, stagedIndex, staged.ExtensionOffset(), options);
    writer.scratch_pads = pads;
    if (!writer.WriteScratchPads()) {
        error = quiet.said.empty() ? "the scratch pad table cannot be written" : quiet.said;
        return false;
    }
    return true;
}

bool BackupMaker::CopyFile(const DiaryFile& file, const std::string& target, ManifestFile& copied,
                           std::string& error)
{
    Descriptor in(read_, read_.Open(file.path, FileSystem::OpenMode::ReadOnly, error));
    if (in.Get() < 0) {
        return false;
    }
    // The size is taken once at the start: bytes added to the source later are not copied, and a
    // source that shrinks is caught below.
    std::uint64_t size = 0;
    if (!read_.Size(in.Get(), size, error)) {
        return false;
    }
    Descriptor out(write_, write_.Open(target, FileSystem::OpenMode::ReadWriteCreate, error));
    if (out.Get() < 0) {
        return false;
    }
    std::vector<char> buffer(kChunk);
    Digest digest;
    std::uint64_t offset = 0;
    // Each piece is read and written at the same offset, so the copy has the source's layout byte
    // for byte.
    while (offset < size) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - offset));
        std::size_t got = 0;
        if (!read_.ReadAt(in.Get(), offset, buffer.data(), want, got, error)) {
            return false;
        }
        if (got != want) {
            error = "the file became shorter while it was copied";
            return false;
        }
        // The digest is of the bytes read from the source, taken before they are written.
        digest.Add(buffer.data(), got);
        if (!write_.WriteAt(out.Get(), offset, buffer.data(), got, error)) {
            return false;
        }
        offset += got;
    }
    // Sync comes first, so the data is on disk before the close counts as success; Close reports a
    // close error that the destructor would drop.
    if (!write_.Sync(out.Get(), error) || !out.Close(error)) {
        return false;
    }
    copied.size = size;
    copied.digest = digest.Hex();

    // What the file system holds now, once flushed: its size. (Its bytes read back would come
    // from the same memory they were written from, and prove nothing more.)
    Descriptor check(write_, write_.Open(target, FileSystem::OpenMode::ReadOnly, error));
    // The check descriptor is closed by its destructor on every path.
    std::uint64_t written = 0;
    if (check.Get() < 0 || !write_.Size(check.Get(), written, error)) {
        return false;
    }
    // Example: a 3000-byte source whose copy reports 2048 bytes fails with "the copy has 2048
    // bytes instead of 3000".
    if (written != size) {
        error =
            "the copy has " + std::to_string(written) + " bytes instead of " + std::to_string(size);
        return false;
    }
    return true;
}

bool BackupMaker::WriteManifest(const std::string& target, const BackupManifest& manifest,
                                std::string& error)
{
    const std::string text = manifest.Serialize();
    Descriptor out(write_, write_.Open(target, FileSystem::OpenMode::ReadWriteCreate, error));
    if (out.Get() < 0) {
        return false;
    }
    // Each step runs only when the one before succeeded; a failure leaves its reason in `error`,
    // and the descriptor is then closed by its destructor.
    return write_.WriteAt(out.Get(), 0, text.data(), text.size(), error) &&
           write_.Sync(out.Get(), error) && out.Close(error);
}

} // namespace quilla::backup
