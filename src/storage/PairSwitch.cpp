#include "storage/PairSwitch.h"

#include "storage/OpenFile.h"
#include "storage/TempFile.h"

#include <sstream>

namespace quilla::storage {

namespace {

constexpr const char* kJournalHeader = "quilla text and index switch 1";
constexpr std::size_t kMaxJournal = 4096;

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& file, const std::string& name)
{
    return DirectoryOf(file) + "/" + name;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The old text file keeps a second name beside it while the switch runs.
std::string BackupNameFor(const std::string& newTextPath)
{
    std::string name = NameOf(newTextPath);
    return name.substr(0, name.size() - 4) + ".old";
}

bool Gone(FileSystem& fs, const std::string& path, std::string& error)
{
    return !fs.Exists(path) || fs.Remove(path, error) || !fs.Exists(path);
}

// Puts the old text file back, then removes the new files; the journal goes last, so that an
// interruption anywhere here is taken back again by the next recovery.
bool TakeBack(FileSystem& fs, const PairPaths& paths, const SwitchJournal& j,
              std::string& failedPath, std::string& error)
{
    failedPath = paths.text;
    if (!j.backup.empty()) {
        if (fs.Exists(j.backup) && !fs.Rename(j.backup, paths.text, error)) {
            return false;
        }
        // Renaming a file onto another name of itself leaves both names.
        if (!Gone(fs, j.backup, error)) {
            return false;
        }
    } else if (!Gone(fs, paths.text, error)) {
        return false;
    }
    fs.SyncDirectory(DirectoryOf(paths.text), error);
    failedPath = j.newText;
    if (!Gone(fs, j.newText, error)) {
        return false;
    }
    failedPath = j.newIndex;
    if (!Gone(fs, j.newIndex, error)) {
        return false;
    }
    fs.SyncDirectory(DirectoryOf(paths.index), error);
    failedPath = paths.journal;
    return Gone(fs, paths.journal, error) || Gone(fs, paths.journal, error);
}

// The index is in place, and so is the new text file: only the leftovers go.
bool Finish(FileSystem& fs, const PairPaths& paths, const SwitchJournal& j, std::string& failedPath,
            std::string& error)
{
    std::string ignored;
    if (!j.backup.empty()) {
        Gone(fs, j.backup, ignored);
    }
    Gone(fs, j.newText, ignored);
    failedPath = paths.journal;
    // Tried twice: a journal that stays behind only costs the next opening a look.
    const bool ok = Gone(fs, paths.journal, error) || Gone(fs, paths.journal, error);
    fs.SyncDirectory(DirectoryOf(paths.journal), ignored);
    return ok;
}

} // namespace

bool IsLeftoverName(const std::string& name)
{
    // "." + "QL" + letter + six characters + ".tmp" or ".old"
    if (name.size() != 14 || name.compare(0, 3, ".QL") != 0) {
        return false;
    }
    return EndsWith(name, ".tmp") || EndsWith(name, ".old");
}

std::string SwitchJournal::Serialize() const
{
    std::ostringstream out;
    out << kJournalHeader << '\n'
        << "text " << NameOf(newText) << '\n'
        << "index " << NameOf(newIndex) << '\n'
        << "backup " << (backup.empty() ? std::string("-") : NameOf(backup)) << '\n'
        << "end\n";
    return out.str();
}

bool SwitchJournal::Parse(const std::string& bytes, const PairPaths& paths, SwitchJournal& out)
{
    std::istringstream in(bytes);
    std::string header;
    std::string key[4];
    std::string value[3];
    if (!std::getline(in, header) || header != kJournalHeader) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(in >> key[i] >> value[i])) {
            return false;
        }
    }
    if (!(in >> key[3]) || key[0] != "text" || key[1] != "index" || key[2] != "backup" ||
        key[3] != "end") {
        return false;
    }
    const bool backupNone = value[2] == "-";
    if (!IsLeftoverName(value[0]) || !EndsWith(value[0], ".tmp") || !IsLeftoverName(value[1]) ||
        !EndsWith(value[1], ".tmp") ||
        (!backupNone && (!IsLeftoverName(value[2]) || !EndsWith(value[2], ".old")))) {
        return false;
    }
    out.newText = Beside(paths.text, value[0]);
    out.newIndex = Beside(paths.index, value[1]);
    out.backup = backupNone ? std::string() : Beside(paths.text, value[2]);
    return true;
}

SwitchState InspectSwitch(FileSystem& fs, const PairPaths& paths, SwitchJournal& journal)
{
    if (!fs.Exists(paths.journal)) {
        return SwitchState::None;
    }
    OpenFile file(fs, paths.journal, true);
    std::string error;
    std::string bytes;
    if (!file.Open(error) || file.Size() > kMaxJournal) {
        return SwitchState::Unreadable;
    }
    bytes.resize(static_cast<std::size_t>(file.Size()));
    if (!file.ReadExactly(0, bytes.data(), bytes.size(), error) ||
        !SwitchJournal::Parse(bytes, paths, journal)) {
        return SwitchState::Unreadable;
    }
    // The new index goes in last: while it still waits, the old text file belongs to the index.
    return fs.Exists(journal.newIndex) ? SwitchState::RollBack : SwitchState::RollForward;
}

bool CommitPair(FileSystem& fs, const PairPaths& paths, TempFile& newText, TempFile& newIndex,
                std::string& failedPath, std::string& error)
{
    SwitchJournal j;
    j.newText = newText.Path();
    j.newIndex = newIndex.Path();
    std::string ignored;
    failedPath = paths.text;
    if (fs.Exists(paths.text)) {
        j.backup = Beside(paths.text, BackupNameFor(newText.Path()));
        if (!fs.Link(paths.text, j.backup, error)) {
            // File systems without hard links (memory sticks formatted FAT) get a copy.
            TempFile copy(fs, j.backup, "QLO");
            OpenFile old(fs, paths.text, true);
            std::string chunk;
            bool ok = old.Open(error) && copy.Create(error);
            WindowedReader reader(old, 0);
            for (std::uint64_t at = 0; ok && at < old.Size(); at += chunk.size()) {
                const auto n =
                    static_cast<std::size_t>(std::min<std::uint64_t>(1 << 20, old.Size() - at));
                ok = reader.Read(at, n, chunk, error) &&
                     copy.Append(chunk.data(), chunk.size(), error);
            }
            if (!ok || !copy.Finish(error) || !copy.Commit(error)) {
                return false;
            }
        }
    }
    // The new files' names must be on disk before the journal that names them.
    fs.SyncDirectory(DirectoryOf(paths.index), ignored);
    failedPath = paths.journal;
    const std::string journal = j.Serialize();
    if (!ReplaceFileContents(fs, paths.journal, "QLJ", journal.data(), journal.size(), error)) {
        if (!j.backup.empty()) {
            fs.Remove(j.backup, ignored);
        }
        return false;
    }
    std::string undoPath;
    std::string undoError;
    if (!newText.Commit(error)) {
        failedPath = paths.text;
        TakeBack(fs, paths, j, undoPath, undoError);
        return false;
    }
    if (!newIndex.Commit(error)) {
        failedPath = paths.index;
        TakeBack(fs, paths, j, undoPath, undoError);
        return false;
    }
    // Done: what is left is tidying up, and a failure there is finished by the next opening.
    Finish(fs, paths, j, undoPath, undoError);
    return true;
}

bool RecoverPair(FileSystem& fs, const PairPaths& paths, std::string& failedPath,
                 std::string& error)
{
    SwitchJournal j;
    switch (InspectSwitch(fs, paths, j)) {
    case SwitchState::Unreadable:
        failedPath = paths.journal;
        error = "The record of an interrupted change of the entry texts cannot be read; nothing "
                "was changed.";
        return false;
    case SwitchState::RollBack:
        return TakeBack(fs, paths, j, failedPath, error);
    case SwitchState::RollForward:
        return Finish(fs, paths, j, failedPath, error);
    case SwitchState::None:
        break;
    }
    // No switch is open: temporary files in the diary's folder belong to nobody now, unless a
    // rewrite of this process is still writing its own.
    if (PairRewriteScope::Running()) {
        return true;
    }
    std::vector<std::string> names;
    std::string ignored;
    const std::string folder = DirectoryOf(paths.text);
    if (fs.List(folder, names, ignored)) {
        for (const std::string& name : names) {
            if (IsLeftoverName(name)) {
                fs.Remove(folder + "/" + name, ignored);
            }
        }
    }
    return true;
}

std::string TextFileForReading(FileSystem& fs, const PairPaths& paths)
{
    SwitchJournal j;
    if (InspectSwitch(fs, paths, j) == SwitchState::RollBack && !j.backup.empty() &&
        fs.Exists(j.backup)) {
        return j.backup;
    }
    return paths.text;
}

} // namespace quilla::storage
