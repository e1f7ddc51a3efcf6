/*
 * Carries out the diary storage declared in the header. The constructor derives the companion
 * folder and the diary name from the index path once, and every later file access goes through
 * Files(), whose first call on a read-write object settles an interrupted text-and-index switch.
 * Fixed-record tables share helpers driven by a TableKind: OpenTable counts whole records,
 * ReadTable and NextTable walk them, AppendTable and WriteTable change one, and LoadTable,
 * RewriteTable and SortTableByName load a whole table and hand it to ReplaceTable. Single-record
 * files go through ReadSingle and WriteSingle. Successful changes end in Changed, failures in a
 * report.
 */
#include "storage/CDiaryDatabase.h"

#include "storage/Cp1252.h"
#include "storage/DiaryAccessLock.h"
#include "storage/FileSystem.h"
#include "storage/OpenFile.h"
#include "storage/PairSwitch.h"
#include "storage/TableKind.h"
#include "storage/TempFile.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

#ifndef QUILLA_SUPPORT_EMAIL
#define QUILLA_SUPPORT_EMAIL "support@quilla.example"
#endif

using namespace quilla::storage;

namespace {

// The position of the first character after the extension's dot, checked against the path:
// a stale or miscounted offset falls back to the last dot of the file name.
std::size_t ExtensionOffset(const std::string& path, std::uint16_t given)
{
    // Example: for "/d/Travel.qli" the last slash is at 2, the name starts at 3 and the dot is at
    // 9, so a correct `given` of 10 passes and a wrong one falls back to the same 10.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // `given` counts from 1 up to the dot, so path[given - 1] must be the dot, and that dot must
    // lie after the last slash: a dot in a folder name such as "/d/my.dir/Travel" is never taken.
    if (given >= 2 && given <= path.size() && path[given - 1u] == '.' && given - 1u >= nameStart) {
        return given;
    }
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        // One past the end means "no extension"; the constructor then marks the object unusable,
        // and offset - 1 becomes the whole path.
        return path.size() + 1;
    }
    return dot + 1;
}

// Every file operation of an object whose index path has no extension fails with this.
constexpr const char* kNoExtension = "A diary's index file needs a name with an extension, such as "
                                     "Travel.qli; nothing was read or written.";

// Stands in for the real file system of an object whose index path has no extension: opens,
// creations, renames and removals fail with kNoExtension, Exists answers false and List succeeds
// with no names, so nothing is read or written.
class RefusingFileSystem : public PosixFileSystem
{
public:
    int Open(const std::string&, OpenMode, std::string& error) override
    {
        error = kNoExtension;
        return -1;
    }
    int CreateUnique(const std::string&, const std::string&, const std::string&, std::string&,
                     std::string& error) override
    {
        error = kNoExtension;
        return -1;
    }
    bool Exists(const std::string&) override { return false; }
    bool Rename(const std::string&, const std::string&, std::string& error) override
    {
        error = kNoExtension;
        return false;
    }
    bool Remove(const std::string&, std::string& error) override
    {
        error = kNoExtension;
        return false;
    }
    bool List(const std::string&, std::vector<std::string>& names, std::string&) override
    {
        names.clear();
        return true;
    }
};

// Expects a lowercase letter: 'c' gives "QLC", 't' gives "QLT".
std::string TempPrefixFor(char letter)
{
    return std::string("QL") + static_cast<char>(letter - 'a' + 'A');
}

// Only whole records count, capped at the largest int32: 1 800 bytes of 850-byte records give 2,
// and the 100 bytes left over are ignored.
std::int32_t CountOf(std::uint64_t bytes, std::size_t recordSize)
{
    const std::uint64_t n = bytes / recordSize;
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// Null reporter or file system in the options fall back to the defaults, so reporter_ and fs_ are
// never null afterwards.
CDiaryDatabase::CDiaryDatabase(std::int32_t startIndex, std::string indexPath,
                               std::uint16_t extOffset, DiaryOptions options)
    : current_index(startIndex), options_(options),
      reporter_(options.reporter != nullptr ? options.reporter : &StorageReporter::Default()),
      fs_(options.fileSystem != nullptr ? options.fileSystem : &FileSystem::Default()),
      index_path_(std::move(indexPath))
{
    const std::size_t offset = ExtensionOffset(index_path_, extOffset);
    if (offset > index_path_.size()) {
        // Without an extension the companion folder would take the index file's own name.
        unusable_ = true;
        ReportFileError(index_path_, kNoExtension);
    }
    // Example: "/d/Travel.qli" gives base_path_ "/d/Travel" and name_ "Travel", so the companion
    // files are "/d/Travel/Travel.qlX".
    base_path_ = index_path_.substr(0, offset - 1);
    std::string trimmed = base_path_;
    // Trailing slashes are dropped only to find the name; for "/d/x/.qli" base_path_ stays "/d/x/"
    // and name_ becomes "x".
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.find_last_of('/');
    name_ = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    // A read-only object creates nothing; an unusable one would otherwise make a folder named like
    // the index file itself.
    if (!options_.readOnly && !unusable_) {
        // A folder that cannot be made shows up as failures of the operations that need it.
        std::string ignored;
        fs_->MakeDirectory(base_path_, ignored);
    }
}

CDiaryDatabase::~CDiaryDatabase() = default;

FileSystem& CDiaryDatabase::Files() const
{
    if (unusable_) {
        // One static object serves every unusable instance; it keeps no state.
        static RefusingFileSystem refusing;
        return refusing;
    }
    // recovered_ is set before the work, so recovery runs at most once per object even when it
    // fails. Read-only objects never recover; they read through TextFileForReading instead.
    if (!recovered_ && !options_.readOnly) {
        // Before anything of the diary is read: a text and index switch cut short by a crash
        // is finished or taken back, so no operation ever sees the pair mixed.
        recovered_ = true;
        const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
        SwitchJournal journal;
        // The state is taken before recovery so that listeners hear of the text ('d') and index
        // ('i') files only when a switch was really finished or taken back.
        const SwitchState state = InspectSwitch(*fs_, Pair(), journal);
        std::string failedPath;
        std::string error;
        // RecoverPair works on *fs_ directly, not through Files(), so this block is not entered
        // again.
        if (!RecoverPair(*fs_, Pair(), failedPath, error)) {
            ReportFileError(failedPath, error);
        } else if (state == SwitchState::RollBack || state == SwitchState::RollForward) {
            Changed('d');
            Changed('i');
        }
    }
    return *fs_;
}

PairPaths CDiaryDatabase::Pair() const
{
    return {CompanionPath('d'), index_path_, JournalPath()};
}

std::string CDiaryDatabase::JournalPath() const
{
    return CompanionPath('d') + ".journal";
}

std::string CDiaryDatabase::EntryTextPath() const
{
    // A read-only object never repairs the pair, so it asks which text file matches the index as
    // it stands; a read-write object has settled the switch by its first file access, so the 'd'
    // file is the right one.
    return options_.readOnly ? TextFileForReading(Files(), Pair()) : CompanionPath('d');
}

bool CDiaryDatabase::SwitchInterrupted() const
{
    SwitchJournal ignored;
    // Uses *fs_ rather than Files(), so asking never starts a recovery; an unusable object answers
    // false.
    return !unusable_ && InspectSwitch(*fs_, Pair(), ignored) != SwitchState::None;
}

std::string CDiaryDatabase::IndexShortName() const
{
    return name_ + ".qli";
}

std::string CDiaryDatabase::CompanionPath(char letter) const
{
    return base_path_ + "/" + name_ + ".ql" + letter;
}

std::string CDiaryDatabase::CompanionShortName(char letter) const
{
    return name_ + ".ql" + letter;
}

std::string CDiaryDatabase::PathOf(const TableKind& kind) const
{
    // A TableKind with letter '\0' stands for the index file itself.
    return kind.letter == '\0' ? index_path_ : CompanionPath(kind.letter);
}

std::array<std::string, CDiaryDatabase::kPadFiles> CDiaryDatabase::PadPaths() const
{
    std::array<std::string, kPadFiles> paths;
    for (int i = 0; i < kPadFiles; ++i) {
        // Example: diary "Travel" gets the pad files Travel.ql0 to Travel.ql4 in its folder.
        paths[static_cast<std::size_t>(i)] = CompanionPath(static_cast<char>('0' + i));
    }
    return paths;
}

// A report may wait for the user (a message box): no diary lock is held meanwhile.
void CDiaryDatabase::ReportFileError(const std::string& path, const std::string& reason) const
{
    const DiaryAccessLock::Pause untilAnswered;
    reporter_->Report({StorageReportKind::FileError, reason, path});
}

void CDiaryDatabase::Changed(char letter) const
{
    if (options_.onChanged) {
        options_.onChanged(letter);
    }
}

void CDiaryDatabase::Changed(const TableKind& kind) const
{
    // The index's '\0' letter reaches listeners as 'i', the letter onChanged documents for it.
    Changed(kind.letter == '\0' ? 'i' : kind.letter);
}

void CDiaryDatabase::ReportNotice(const std::string& text) const
{
    const DiaryAccessLock::Pause untilAnswered;
    reporter_->Report({StorageReportKind::Notice, text, {}});
}

void CDiaryDatabase::ReportWarning(const std::string& text) const
{
    const DiaryAccessLock::Pause untilAnswered;
    reporter_->Report({StorageReportKind::Warning, text, {}});
}

std::string CDiaryDatabase::WrongVersionMessage()
{
    return std::string("Wrong diary version! Please use the converter or contact ") +
           QUILLA_SUPPORT_EMAIL + " for more information!";
}

std::string CDiaryDatabase::TooLargeMessage(std::uint64_t size)
{
    // kMaxTableBytes >> 20 is 256, so the message names 256 MB.
    return "The file is " + std::to_string(size) +
           " bytes long, more than any diary's file of this kind can be (" +
           std::to_string(kMaxTableBytes >> 20) +
           " MB); it was not read. It may be damaged or not a diary file.";
}

std::string CDiaryDatabase::TemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp");
}

std::uint64_t CDiaryDatabase::FileSizeOf(const std::string& path) const
{
    // Opened read-only; a file that cannot be opened reads as 0 bytes without a report, just like
    // an empty file.
    OpenFile file(Files(), path, true);
    std::string error;
    if (!file.Open(error)) {
        return 0;
    }
    return file.Size();
}

// ---- Shared table mechanics --------------------------------------------------------------

bool CDiaryDatabase::OpenTable(const TableKind& kind, OpenFile& file, std::int32_t& count)
{
    std::string error;
    if (!file.Open(error)) {
        ReportFileError(file.Path(), error);
        return false;
    }
    // Only whole records count; a torn tail shorter than a record is left out, and AppendTable,
    // RewriteTable or SortTableByName later overwrite or drop it.
    count = CountOf(file.Size(), kind.recordSize);
    return true;
}

bool CDiaryDatabase::CountTable(const TableKind& kind, std::int32_t& count)
{
    OpenFile file(Files(), PathOf(kind), options_.readOnly);
    std::string error;
    if (!OpenTable(kind, file, count)) {
        return false;
    }
    return true;
}

bool CDiaryDatabase::ReadTable(const TableKind& kind, std::int32_t pos, std::uint8_t* buffer,
                               std::int32_t& count)
{
    OpenFile file(Files(), PathOf(kind), options_.readOnly);
    std::string error;
    if (!OpenTable(kind, file, count)) {
        return false;
    }
    // An out-of-range position fails without a report; NextTable relies on this to find the end.
    if (pos < 0 || pos >= count) {
        return false;
    }
    // The record is read into scratch space, so the caller's buffer changes only when the whole
    // record was read.
    std::vector<std::uint8_t> record(kind.recordSize);
    if (!file.ReadExactly(static_cast<std::uint64_t>(pos) * kind.recordSize, record.data(),
                          record.size(), error)) {
        // An empty error means the file ended early rather than a failed read; NextTable turns
        // that into a notice when the position was still inside the table.
        if (!error.empty()) {
            ReportFileError(file.Path(), error);
        }
        return false;
    }
    std::copy(record.begin(), record.end(), buffer);
    return true;
}

bool CDiaryDatabase::NextTable(const TableKind& kind, std::int32_t& pos, std::int32_t& count,
                               std::uint8_t* buffer)
{
    // At or past the end the position does not move.
    if (pos >= count) {
        return false;
    }
    ++pos;
    // ReadTable re-measures count, so a table that shrank meanwhile is noticed here.
    if (ReadTable(kind, pos, buffer, count)) {
        return true;
    }
    // Still inside the table means the record could not be read, and the user gets
    // kind.nextMessage; otherwise the end was reached and pos is pinned to count. Example: pos 4
    // of count 5 becomes 5, ReadTable fails on 5 >= 5, and pos stays 5.
    if (pos < count) {
        ReportNotice(kind.nextMessage);
    } else {
        pos = count;
    }
    return false;
}

bool CDiaryDatabase::AppendTable(const TableKind& kind, const std::uint8_t* buffer,
                                 std::int32_t& count)
{
    // The exclusive lock covers both counting and writing, so two appends cannot pick the same end
    // position.
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    OpenFile file(Files(), PathOf(kind), options_.readOnly);
    std::string error;
    if (!OpenTable(kind, file, count)) {
        return false;
    }
    // A torn record left at the end by an interrupted write is overwritten, so that every
    // record stays at a multiple of the record size.
    const std::uint64_t sizeBefore = file.Size();
    // Example: 850-byte records in a 1 800-byte file give count 2, so the record goes to 1 700 and
    // the file ends at 2 550, with the 100 torn bytes overwritten.
    const std::uint64_t end = static_cast<std::uint64_t>(count) * kind.recordSize;
    const bool ok =
        file.WriteAt(end, buffer, kind.recordSize, error) &&
        (file.Size() == end + kind.recordSize || file.Truncate(end + kind.recordSize, error)) &&
        file.Sync(error);
    // On failure the file is cut back to its size before the call and the count is measured again;
    // errors of this cleanup are ignored.
    if (!ok) {
        ReportFileError(file.Path(), error);
        std::string ignored;
        file.Truncate(sizeBefore, ignored);
        file.RefreshSize(ignored);
        count = CountOf(file.Size(), kind.recordSize);
        return false;
    }
    count = CountOf(file.Size(), kind.recordSize);
    Changed(kind);
    return true;
}

bool CDiaryDatabase::WriteTable(const TableKind& kind, std::int32_t pos, const std::uint8_t* buffer,
                                std::int32_t& count)
{
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    OpenFile file(Files(), PathOf(kind), options_.readOnly);
    std::string error;
    if (!OpenTable(kind, file, count)) {
        return false;
    }
    // Positions shown to the user count from 1, so pos 0 is "record 1". A write never extends the
    // table; only AppendTable does.
    if (pos < 0 || pos >= count) {
        ReportFileError(file.Path(), "There is no record " + std::to_string(pos + 1) +
                                         " to write: the file holds " + std::to_string(count) +
                                         (count == 1 ? " record." : " records."));
        return false;
    }
    if (!file.WriteAt(static_cast<std::uint64_t>(pos) * kind.recordSize, buffer, kind.recordSize,
                      error) ||
        !file.Sync(error)) {
        ReportFileError(file.Path(), error);
        return false;
    }
    // Listeners are told only after Sync succeeded.
    Changed(kind);
    return true;
}

bool CDiaryDatabase::LoadTable(const TableKind& kind, std::vector<std::uint8_t>& records,
                               std::int32_t& count)
{
    OpenFile file(Files(), PathOf(kind), options_.readOnly);
    std::string error;
    if (!OpenTable(kind, file, count)) {
        return false;
    }
    // Checked before resizing, so a huge or foreign file is never allocated in memory.
    if (file.Size() > kMaxTableBytes) {
        ReportFileError(file.Path(), TooLargeMessage(file.Size()));
        return false;
    }
    // Sized to whole records only, so a torn tail is not loaded. An empty error from ReadExactly
    // means the file got shorter after it was measured.
    records.resize(static_cast<std::size_t>(count) * kind.recordSize);
    if (!file.ReadExactly(0, records.data(), records.size(), error)) {
        ReportFileError(file.Path(), error.empty() ? "The file changed while it was read." : error);
        return false;
    }
    return true;
}

bool CDiaryDatabase::ReplaceTable(const TableKind& kind, const std::uint8_t* records, std::size_t n,
                                  std::int32_t& count)
{
    const std::string path = PathOf(kind);
    std::string error;
    // Refused before the lock is taken, so a read-only object never waits on it.
    if (options_.readOnly) {
        ReportFileError(path, "The diary is open for reading only.");
        return false;
    }
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    if (!ReplaceFileContents(Files(), path, kind.tempPrefix, records, n, error)) {
        ReportFileError(path, error);
        return false;
    }
    // count follows the bytes written: n of 1 700 with 850-byte records gives 2.
    count = CountOf(n, kind.recordSize);
    Changed(kind);
    return true;
}

bool CDiaryDatabase::RemoveTableFile(const TableKind& kind, std::int32_t& count)
{
    const std::string path = PathOf(kind);
    std::string error;
    if (options_.readOnly) {
        ReportFileError(path, "The diary is open for reading only.");
        return false;
    }
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    if (!Files().Remove(path, error)) {
        ReportFileError(path, error);
        return false;
    }
    // The folder is synced so the removal itself lasts; a failure of this sync is neither reported
    // nor fails the call.
    Files().SyncDirectory(DirectoryOf(path), error);
    count = 0;
    Changed(kind);
    return true;
}

bool CDiaryDatabase::RewriteTable(const TableKind& kind, std::int32_t& count, std::int32_t& pos,
                                  const std::function<bool(std::int32_t, std::uint8_t*)>& keep)
{
    std::vector<std::uint8_t> records;
    if (!LoadTable(kind, records, count)) {
        return false;
    }
    // Kept records move forward in place: a large table is never held twice.
    const std::size_t size = kind.recordSize;
    // A torn tail makes the file longer than the loaded records, which alone is reason to rewrite
    // it without the tail.
    bool changed = records.size() != FileSizeOf(PathOf(kind));
    std::vector<std::uint8_t> record(size);
    std::size_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = records.data() + static_cast<std::size_t>(i) * size;
        // `keep` gets a copy, so a record it edits can be compared with the stored one to see
        // whether anything changed.
        std::copy_n(at, size, record.begin());
        if (!keep(i, record.data())) {
            changed = true;
            continue;
        }
        if (!std::equal(record.begin(), record.end(), at)) {
            changed = true;
        }
        // kept never exceeds i, so writing slot kept never overwrites a record not yet visited.
        // Example: dropping record 1 of 3 copies record 2 into slot 1 and writes 2 records.
        std::copy(record.begin(), record.end(),
                  records.begin() + static_cast<std::ptrdiff_t>(kept * size));
        ++kept;
    }
    // The position goes back to the start whether or not the file is rewritten.
    pos = 0;
    if (!changed) {
        return true; // nothing to change: leave the file alone
    }
    return ReplaceTable(kind, records.data(), kept * size, count);
}

bool CDiaryDatabase::DeleteFromTable(const TableKind& kind, std::int32_t i, std::int32_t& count,
                                     std::int32_t& pos)
{
    // CountTable re-measures count first; an index outside it fails without a report.
    if (!CountTable(kind, count) || i < 0 || i >= count) {
        return false;
    }
    // The last record removes the file rather than rewriting it with no records.
    if (count == 1) {
        pos = 0;
        return RemoveTableFile(kind, count);
    }
    return RewriteTable(kind, count, pos, [i](std::int32_t at, std::uint8_t*) { return at != i; });
}

bool CDiaryDatabase::SortTableByName(const TableKind& kind, std::size_t nameOffset,
                                     std::size_t nameSize, std::int32_t& count)
{
    std::vector<std::uint8_t> records;
    if (!LoadTable(kind, records, count)) {
        return false;
    }
    // Fewer than two records are neither sorted nor stripped of a torn tail.
    if (count < 2) {
        return true;
    }
    std::vector<std::string> names(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const char* p =
            reinterpret_cast<const char*>(records.data() + i * kind.recordSize + nameOffset);
        // strnlen stops at the field width when a name fills the field without a terminator.
        names[i].assign(p, strnlen(p, nameSize));
    }
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal names keep their file order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareNoCaseCp1252(names[a], names[b]) < 0;
    });
    // An order still reading 0, 1, 2… means the file is already sorted; it is left alone unless it
    // carries a torn tail.
    if (std::is_sorted(order.begin(), order.end()) && records.size() == FileSizeOf(PathOf(kind))) {
        return true;
    }
    std::vector<std::uint8_t> sorted;
    sorted.reserve(records.size());
    for (std::size_t i : order) {
        const std::uint8_t* r = records.data() + i * kind.recordSize;
        sorted.insert(sorted.end(), r, r + kind.recordSize);
    }
    return ReplaceTable(kind, sorted.data(), sorted.size(), count);
}

// ---- Single-record files -----------------------------------------------------------------

template <typename Record, typename Defaults>
bool CDiaryDatabase::ReadSingle(char letter, Record& record, Defaults applyDefaults)
{
    OpenFile file(Files(), CompanionPath(letter), options_.readOnly);
    std::string error;
    if (!file.Open(error)) {
        ReportFileError(file.Path(), error);
        return false;
    }
    // A longer file contributes only its first kSize bytes, a shorter one fewer.
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), Record::kSize));
    // Starting from the caller's record, bytes past a short file keep their current values until
    // the defaults are applied; the caller's record changes only after a successful read.
    Record read = record;
    if (!file.ReadExactly(0, read.data(), available, error)) {
        ReportFileError(file.Path(), error.empty() ? "The file changed while it was read." : error);
        return false;
    }
    // A full-size file is taken as it is, without defaults.
    if (available == Record::kSize) {
        record = read;
        return true;
    }
    // A new or short file gets the defaults over every field that has one.
    applyDefaults(read);
    record = read;
    // A read-only object keeps the defaults in memory only.
    if (options_.readOnly) {
        return true;
    }
    file.Close(error);
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    if (!ReplaceFileContents(Files(), CompanionPath(letter), TempPrefixFor(letter), read.data(),
                             Record::kSize, error)) {
        ReportFileError(CompanionPath(letter), error);
        return false;
    }
    Changed(letter);
    // Succeeds only if the replaced file now holds at least a whole record.
    return FileSizeOf(CompanionPath(letter)) >= Record::kSize;
}

template <typename Record> bool CDiaryDatabase::WriteSingle(char letter, const Record& record)
{
    const std::string path = CompanionPath(letter);
    if (options_.readOnly) {
        ReportFileError(path, "The diary is open for reading only.");
        return false;
    }
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    OpenFile file(Files(), path, false);
    std::string error;
    if (!file.Open(error)) {
        ReportFileError(path, error);
        return false;
    }
    // Checked before the whole file is read into memory.
    if (file.Size() > kMaxTableBytes) {
        ReportFileError(path, TooLargeMessage(file.Size()));
        return false;
    }
    // Bytes beyond the record (from a longer file) are kept.
    std::vector<std::uint8_t> contents(
        static_cast<std::size_t>(std::max<std::uint64_t>(file.Size(), Record::kSize)));
    // The file is read only when it is longer than the record; otherwise the record would
    // overwrite every byte read.
    if (file.Size() > Record::kSize &&
        !file.ReadExactly(0, contents.data(), static_cast<std::size_t>(file.Size()), error)) {
        ReportFileError(path, error.empty() ? "The file changed while it was read." : error);
        return false;
    }
    file.Close(error);
    std::copy(record.bytes.begin(), record.bytes.end(), contents.begin());
    if (!ReplaceFileContents(Files(), path, TempPrefixFor(letter), contents.data(), contents.size(),
                             error)) {
        ReportFileError(path, error);
        return false;
    }
    Changed(letter);
    return true;
}

bool CDiaryDatabase::ReadConfig()
{
    return ReadSingle('c', config, [](DiaryConfig& c) { c.ApplyDefaults(); });
}

bool CDiaryDatabase::WriteConfig()
{
    return WriteSingle('c', config);
}

std::uint64_t CDiaryDatabase::ConfigFileSize()
{
    return FileSizeOf(CompanionPath('c'));
}

bool CDiaryDatabase::ReadGraphConfig()
{
    return ReadSingle('g', graph_config, [](GraphConfig& g) { g.ApplyDefaults(); });
}

bool CDiaryDatabase::WriteGraphConfig()
{
    return WriteSingle('g', graph_config);
}

bool CDiaryDatabase::ReadScratchPads()
{
    const auto pads = PadPaths();
    // The defaults use this diary's own pad file paths, computed before the lambda captures them.
    return ReadSingle('t', scratch_pads, [&pads](ScratchPadTable& t) { t.ApplyDefaults(pads); });
}

bool CDiaryDatabase::WriteScratchPads()
{
    return WriteSingle('t', scratch_pads);
}

std::string CDiaryDatabase::ScratchPadPath(int i) const
{
    // Slot numbers outside the table and slots marked unset name no file.
    if (i < 0 || i >= ScratchPadTable::kSlotCount || scratch_pads.IsUnset(i)) {
        return {};
    }
    const std::string stored = scratch_pads.Path(i);
    if (stored.empty()) {
        return {};
    }
    if (i < kPadFiles) {
        // The table keeps Windows-1252 paths of at most 259 bytes: a folder named in another
        // script or a long path comes back as "?" or cut short. The diary's own pad file is
        // then the file the slot was made for.
        const std::string own = PadPaths()[static_cast<std::size_t>(i)];
        // The own path is stored in a scratch table the same way the slot was stored, so a stored
        // path altered by the conversion or the cut still matches it.
        ScratchPadTable probe;
        probe.SetPath(i, own);
        if (probe.Path(i) == stored || !ScratchPadTable::PathStoredWhole(stored)) {
            return own;
        }
        return stored;
    }
    // A slot of the user's own cannot be told apart from a damaged one: a path that may have
    // lost characters names no file, and none is made there.
    return ScratchPadTable::PathStoredWhole(stored) ? stored : std::string();
}

// A slot without a pad gives 0 without a report, and an open failure is reported and also gives 0,
// so 0 cannot tell these apart from an empty file.
std::uint64_t CDiaryDatabase::ScratchPadTextSize(int i)
{
    const std::string path = ScratchPadPath(i);
    if (path.empty()) {
        return 0;
    }
    OpenFile file(Files(), path, options_.readOnly);
    std::string error;
    if (!file.Open(error)) {
        ReportFileError(path, error);
        return 0;
    }
    return file.Size();
}
