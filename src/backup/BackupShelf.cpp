/*
 * Keeps and finds the backups of one diary in a folder named by the diary's name plus a digest of
 * its resolved index path. Automatic copies are "auto-" subfolders named by local time. Such a
 * copy counts as whole once its list of files sits in its companion folder, and as still being
 * written while another holder has its placement lock. Manual copies and archives are absolute
 * paths, one per line, in "manual.list". List merges both, while DueOn, Prune and RemoveUnfinished
 * look only at automatic folders.
 */
#include "backup/BackupShelf.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/DiaryPlacement.h"
#include "backup/PlacementLock.h"
#include "storage/TempFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace quilla::backup {

namespace {

namespace fs = std::filesystem;
using quilla::storage::FileSystem;

// Folds each byte into a 32-bit value (xor, then multiply) and prints it as eight lowercase hex
// digits, so one path always gives one folder name.
std::string Hash(const std::string& text)
{
    std::uint32_t h = 2166136261U;
    for (const unsigned char c : text) {
        h = (h ^ c) * 16777619U;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

// Resolves the path so that two spellings of one diary's path hash alike; when resolving fails,
// the path is used as given.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

std::string ReadText(const std::string& path)
{
    std::string text;
    std::string error;
    ReadWholeFile(FileSystem::Default(), path, text, error);
    return text;
}

// The write error is dropped, so Remember cannot tell when noting a path failed.
void WriteText(const std::string& path, const std::string& text)
{
    std::string error;
    quilla::storage::ReplaceFileContents(FileSystem::Default(), path, "QLM", text.data(),
                                         text.size(), error);
}

// Whole means the list of files exists inside the copy's companion folder "N/"; since that list is
// written last, a copy cut short lacks it.
bool WholeCopy(const std::string& autoFolder, const std::string& name)
{
    return FileSystem::Default().Exists(
        JoinPath(JoinPath(autoFolder, name), BackupManifest::kFileName));
}

// Gives 0 when the path cannot be stat'ed, so a vanished folder never counts as recently touched
// in DueOn.
std::int64_t ModifiedTime(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

} // namespace

BackupShelf::BackupShelf(std::string root, const DiarySet& diary) : name_(diary.Name())
{
    folder_ = JoinPath(root, diary.Name() + "-" + Hash(Absolute(diary.IndexPath())));
}

std::string BackupShelf::AutomaticFolder(std::time_t now) const
{
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "auto-%Y%m%d-%H%M%S", &local);
    // Never an existing copy's folder: a second copy in the same second gets a name of its own.
    std::string folder = JoinPath(folder_, stamp);
    // A clash within one second tries "-2", "-3" and so on, each checked on disk, until a name is
    // free.
    for (int n = 2; FileSystem::Default().Exists(folder); ++n) {
        folder = JoinPath(folder_, std::string(stamp) + "-" + std::to_string(n));
    }
    return folder;
}

bool BackupShelf::DueOn(std::time_t now) const
{
    std::tm local{};
    localtime_r(&now, &local);
    char day[32];
    std::strftime(day, sizeof day, "auto-%Y%m%d-", &local);
    // A folder of that day blocks a new copy only when it is whole, locked, or modified within the
    // last 600 seconds of the real clock (not of `now`); an older unfinished, unlocked folder is
    // ignored, so the day's copy is due again.
    for (const std::string& f : AutomaticFolders()) {
        // A whole one, or one still being written (its lock held, or just started: the
        // companion program takes the lock a moment after it starts).
        if (fs::path(f).filename().string().starts_with(day) &&
            (WholeCopy(f, name_) || BeingWritten(f) ||
             ModifiedTime(f) > std::time(nullptr) - 600)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> BackupShelf::AutomaticFolders() const
{
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        const std::string n = e.path().filename().string();
        if (n.starts_with("auto-") && e.is_directory(ec)) {
            folders.push_back(e.path().string());
        }
    }
    // The fixed-width time stamps make name order time order, so the result is oldest first.
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<ShelfEntry> BackupShelf::List() const
{
    std::vector<ShelfEntry> list;
    auto describe = [&](const std::string& path, bool automatic) {
        ShelfEntry e;
        e.path = path;
        e.automatic = automatic;
        // Archives are not opened here: their time and size come from the file, and entries stays
        // -1.
        e.sealed = BackupArchive::LooksLikeArchive(path);
        if (e.sealed) {
            e.created = ModifiedTime(path);
            std::error_code ec;
            e.bytes = fs::file_size(path, ec);
            list.push_back(e);
            return;
        }
        DiarySet set;
        std::string error;
        // An index that cannot be described or no longer exists is left out, so deleted backups
        // drop from the list silently.
        if (!DiarySet::Describe(path, set, error) || !FileSystem::Default().Exists(path)) {
            return;
        }
        BackupManifest manifest;
        const std::string text =
            ReadText(JoinPath(set.CompanionFolder(), BackupManifest::kFileName));
        if (BackupManifest::Parse(text, manifest)) {
            e.created = manifest.created;
            e.entries = manifest.entries;
            e.bytes = manifest.TotalSize();
        } else {
            e.created = ModifiedTime(path);
        }
        list.push_back(e);
    };
    for (const std::string& f : AutomaticFolders()) {
        if (WholeCopy(f, name_)) {
            describe(JoinPath(f, name_ + ".qli"), true);
        }
    }
    std::istringstream manual(ReadText(JoinPath(folder_, "manual.list")));
    for (std::string line; std::getline(manual, line);) {
        // Paths already listed, as automatic copies or earlier lines, are skipped; the match is on
        // the exact text.
        if (!line.empty() && std::none_of(list.begin(), list.end(),
                                          [&](const ShelfEntry& e) { return e.path == line; })) {
            describe(line, false);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const ShelfEntry& a, const ShelfEntry& b) {
        // Automatic folders are named by their time: the later name is the newer copy.
        return a.created != b.created ? a.created > b.created : a.path > b.path;
    });
    return list;
}

void BackupShelf::Remember(const std::string& path) const
{
    std::string error;
    FileSystem::Default().MakeDirectory(fs::path(folder_).parent_path().string(), error);
    FileSystem::Default().MakeDirectory(folder_, error);
    const std::string listPath = JoinPath(folder_, "manual.list");
    std::string text = ReadText(listPath);
    const std::string absolute = Absolute(path);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == absolute) {
            return;
        }
    }
    WriteText(listPath, text + absolute + "\n");
}

void BackupShelf::Prune(int keep) const
{
    std::vector<std::string> whole;
    for (const std::string& f : AutomaticFolders()) {
        if (WholeCopy(f, name_)) {
            whole.push_back(f);
        }
    }
    // A keep below 1 counts as 1, so the newest whole copy is never removed here.
    const std::size_t limit = static_cast<std::size_t>(std::max(keep, 1));
    // Removes all but the last `limit` of the oldest-first list: with 12 whole copies and keep 10,
    // indices 0 and 1 go. A locked one is skipped without another removed in its place, so more
    // than `keep` can remain.
    for (std::size_t i = 0; i + limit < whole.size(); ++i) {
        if (!BeingWritten(whole[i])) {
            DiaryPlacement::RemoveTree(whole[i]);
        }
    }
}

bool BackupShelf::Whole(const std::string& folder) const
{
    return WholeCopy(folder, name_);
}

bool BackupShelf::BeingWritten(const std::string& folder)
{
    return PlacementLock::HeldElsewhere(folder);
}

bool BackupShelf::RemoveUnfinished(const std::string& folder) const
{
    if (Whole(folder) || BeingWritten(folder)) {
        return false;
    }
    return DiaryPlacement::RemoveTree(folder);
}

} // namespace quilla::backup
