// The entry store: entries in the index file, their texts in the text file.

#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/DiaryAccessLock.h"
#include "storage/FileSystem.h"
#include "storage/OpenFile.h"
#include "storage/TableKind.h"
#include "storage/TempFile.h"
#include "storage/TextProtection.h"

#include <algorithm>
#include <limits>
#include <numeric>

using namespace quilla::storage;

namespace {

// One record's size; every position in the index is a multiple of it, so record n starts at n *
// kEntrySize.
constexpr std::size_t kEntrySize = EntryRecord::kSize;
// Text offsets and lengths are stored as 32-bit values, so no text may end beyond this many bytes.
constexpr std::uint64_t kMaxTextFile = std::numeric_limits<std::uint32_t>::max();
// Used for record-only reads and for sorting; its nextMessage is reported when a record-only step
// fails inside the index.
constexpr TableKind kIndexRecordTable{'\0', 420, "QLI", "next(index): current_index"};

// Counts whole records only and drops a partial tail: 3 * kEntrySize + 10 bytes gives 3. The count
// is capped at the int32 maximum so it fits the signed positions.
std::int32_t EntriesIn(std::uint64_t bytes)
{
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(bytes / kEntrySize, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::string CDiaryDatabase::EntryText(int i) const
{
    // i is not bounds-checked and must lie in 0..kTextCount-1. Texts are held as Cp1252 bytes and
    // converted to UTF-8 on each call.
    return Utf8FromCp1252(entry_text[static_cast<std::size_t>(i)]);
}

void CDiaryDatabase::SetEntryText(int i, std::string_view utf8)
{
    entry_text[static_cast<std::size_t>(i)] = Cp1252FromUtf8(utf8);
}

// Only the buffer is cleared; current_index, entry_count and the files are left as they are.
void CDiaryDatabase::ClearEntry()
{
    entry.Clear();
    for (std::string& t : entry_text) {
        t.clear();
    }
}

// Stops at the first file that fails and reports that file's path. It returns true only when both
// files opened.
bool CDiaryDatabase::OpenEntryFiles(OpenFile& index, OpenFile& text)
{
    std::string error;
    if (!index.Open(error)) {
        ReportFileError(index.Path(), error);
        return false;
    }
    if (!text.Open(error)) {
        ReportFileError(text.Path(), error);
        return false;
    }
    return true;
}

// The subtraction form never overflows. With a text file of 100 bytes, offset 90 and length 20
// fails because 20 > 10. An empty text passes whatever its offset, since it is never read.
bool CDiaryDatabase::EntryTextsReadable(const EntryRecord& record, std::uint64_t textLength) const
{
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const std::uint64_t length = record.TextLength(i);
        if (length > kMaxTableBytes) {
            return false;
        }
        if (length != 0 &&
            (record.TextOffset(i) > textLength || length > textLength - record.TextOffset(i))) {
            return false;
        }
    }
    return true;
}

bool CDiaryDatabase::ReadEntryAt(WindowedReader& index, WindowedReader& text, std::int32_t pos,
                                 bool unprotect, EntryRecord& record,
                                 std::array<std::string, EntryRecord::kTextCount>& texts)
{
    std::string error;
    // An out-of-range position fails without a report; this is how NextEntryWith and ForEachEntry
    // find the end of the entries.
    if (pos < 0 || pos >= EntriesIn(index.File().Size())) {
        return false;
    }
    std::string raw;
    if (!index.Read(static_cast<std::uint64_t>(pos) * kEntrySize, kEntrySize, raw, error)) {
        // A failed read with an empty error message is not reported here.
        if (!error.empty()) {
            ReportFileError(index.File().Path(), error);
        }
        return false;
    }
    std::copy(raw.begin(), raw.end(), record.bytes.begin());
    // The version is checked on the stored bytes before any unscrambling.
    if (record.Version() != EntryRecord::kFormatVersion) {
        ReportWarning(WrongVersionMessage());
        return false;
    }
    if (!EntryTextsReadable(record, text.File().Size())) {
        return false;
    }
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        std::string& out = texts[static_cast<std::size_t>(i)];
        out.clear();
        if (record.TextLength(i) != 0 &&
            !text.Read(record.TextOffset(i), record.TextLength(i), out, error)) {
            if (!error.empty()) {
                ReportFileError(text.File().Path(), error);
            }
            return false;
        }
    }
    // ScrambleRecord works both ways: AddEntry applies it to a clear record before storing it, and
    // here it turns the stored record back to clear form. Without unprotect, both the record and
    // the texts stay in their stored form.
    if (unprotect) {
        ScrambleRecord(record);
        const std::uint8_t key = TextKey(record.PasswordBytes());
        for (std::string& t : texts) {
            UnprotectText(key, t);
        }
    }
    return true;
}

// Both files are reopened on every call. The lengths and the count are refreshed before reading.
// The buffer changes only when the whole entry was read.
bool CDiaryDatabase::ReadEntry(bool unprotect)
{
    OpenFile index(Files(), index_path_, options_.readOnly);
    OpenFile text(Files(), EntryTextPath(), options_.readOnly);
    if (!OpenEntryFiles(index, text)) {
        return false;
    }
    std::string error;
    index_length = index.Size();
    text_length = text.Size();
    entry_count = EntriesIn(index_length);
    EntryRecord record;
    std::array<std::string, EntryRecord::kTextCount> texts;
    WindowedReader indexReader(index, 0);
    WindowedReader textReader(text, 0);
    if (!ReadEntryAt(indexReader, textReader, current_index, unprotect, record, texts)) {
        return false;
    }
    entry = record;
    entry_text = std::move(texts);
    return true;
}

bool CDiaryDatabase::FirstEntry(bool unprotect)
{
    current_index = 0;
    return ReadEntry(unprotect);
}

// The read refreshes entry_count. With 3 entries and current_index 2, the step moves to 3; the
// read then fails silently, and the position stays at 3 as the end marker.
bool CDiaryDatabase::NextEntryWith(bool unprotect, bool recordOnly)
{
    if (current_index >= entry_count) {
        return false;
    }
    ++current_index;
    if (recordOnly ? ReadEntryRecord() : ReadEntry(unprotect)) {
        return true;
    }
    // Failing inside the index means an unreadable entry, so a notice is given. Failing past the
    // end clamps the position back to the count.
    if (current_index < entry_count) {
        ReportNotice(recordOnly ? kIndexRecordTable.nextMessage : kEntryIndexTable.nextMessage);
    } else {
        current_index = entry_count;
    }
    return false;
}

bool CDiaryDatabase::NextEntry(bool unprotect)
{
    return NextEntryWith(unprotect, false);
}

// Only the record is read, and it is always unscrambled. entry_text keeps the texts of whatever
// entry was read before.
bool CDiaryDatabase::ReadEntryRecord()
{
    OpenFile index(Files(), index_path_, options_.readOnly);
    std::string error;
    if (!index.Open(error)) {
        ReportFileError(index.Path(), error);
        return false;
    }
    index_length = index.Size();
    entry_count = EntriesIn(index_length);
    if (current_index < 0 || current_index >= entry_count) {
        return false;
    }
    EntryRecord record;
    if (!index.ReadExactly(static_cast<std::uint64_t>(current_index) * kEntrySize, record.data(),
                           kEntrySize, error)) {
        if (!error.empty()) {
            ReportFileError(index.Path(), error);
        }
        return false;
    }
    if (record.Version() != EntryRecord::kFormatVersion) {
        ReportWarning(WrongVersionMessage());
        return false;
    }
    ScrambleRecord(record);
    entry = record;
    return true;
}

bool CDiaryDatabase::NextEntryRecord()
{
    return NextEntryWith(false, true);
}

// The buffer's bytes are written unchanged to slot i through WriteTable.
bool CDiaryDatabase::WriteEntryRecord(std::int32_t i)
{
    return WriteTable(kEntryIndexTable, i, entry.data(), entry_count);
}

bool CDiaryDatabase::EntryCount()
{
    return CountTable(kEntryIndexTable, entry_count);
}

std::uint64_t CDiaryDatabase::EntryFileSize()
{
    return FileSizeOf(index_path_);
}

std::uint64_t CDiaryDatabase::TextFileSize()
{
    return FileSizeOf(EntryTextPath());
}

// The exclusive lock is held for the whole add. Texts are appended to the text file, then the
// record is appended to the index.
bool CDiaryDatabase::AddEntry()
{
    if (options_.readOnly) {
        ReportFileError(index_path_, "The diary is open for reading only.");
        return false;
    }
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    OpenFile index(Files(), index_path_, false);
    OpenFile text(Files(), CompanionPath('d'), false);
    if (!OpenEntryFiles(index, text)) {
        return false;
    }
    std::string error;
    EntryRecord record = entry;
    const std::string password = record.PasswordBytes();
    // The stored length is set to the password's actual byte count before the key is derived from
    // it.
    record.Set(EntryRecord::kPasswordLength, static_cast<std::uint32_t>(password.size()));
    const std::uint8_t key = TextKey(password);
    ScrambleRecord(record);

    // The recording is removed only once the entry that holds its clip is stored; a failed add
    // takes the clip back out of the voice file and leaves the recording where it was.
    bool clipAppended = false;
    std::uint64_t voiceSizeBefore = 0;
    const auto takeBackClip = [&] {
        if (clipAppended) {
            TakeBackVoiceClip(voiceSizeBefore);
        }
    };
    // AppendVoiceClip works on the buffer. The scrambled record is put there for the call, and the
    // updated voice fields are copied back into record. The clear buffer is then restored.
    if (record.HasVoice() && !keep_voice) {
        // The clip is appended through the buffer; a clip that cannot be stored leaves the entry
        // without one rather than pointing at another entry's clip.
        const EntryRecord clear = entry;
        entry = record;
        clipAppended = AppendVoiceClip(voiceSizeBefore);
        if (!clipAppended) {
            entry.SetHasVoice(false);
            entry.SetVoice(0, 0);
        }
        record = entry;
        entry = clear;
    }
    // The version is set after scrambling, so ReadEntryAt can check it on the stored bytes.
    record.Set(EntryRecord::kVersion, EntryRecord::kFormatVersion);

    const std::uint64_t textStart = text.Size();
    std::string appended;
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        std::string t = entry_text[static_cast<std::size_t>(i)];
        // Stored texts never hold a zero byte: it would break the protection's inverse.
        t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
        const std::uint64_t offset = textStart + appended.size();
        // This check runs before anything is written to the text file, so a refusal only has to
        // take back the clip.
        if (offset + t.size() > kMaxTextFile) {
            ReportFileError(text.Path(), "The diary's text file cannot grow beyond 4 GB.");
            takeBackClip();
            return false;
        }
        record.SetTextOffset(i, static_cast<std::uint32_t>(offset));
        record.SetTextLength(i, static_cast<std::uint32_t>(t.size()));
        ProtectText(key, t);
        appended += t;
    }
    // The texts reach the disk before the record that points at them.
    if (!text.WriteAt(textStart, appended.data(), appended.size(), error) || !text.Sync(error)) {
        ReportFileError(text.Path(), error);
        std::string ignored;
        // Cuts away whatever part of the texts did reach the file.
        text.Truncate(textStart, ignored);
        takeBackClip();
        return false;
    }
    const std::uint64_t indexSizeBefore = index.Size();
    // Counting whole records means a partial tail is overwritten. With 2 * kEntrySize + 5 bytes,
    // the record goes at 2 * kEntrySize. The truncate that follows trims the file to exactly end +
    // kEntrySize if its size still differs.
    const std::int32_t count = EntriesIn(index.Size());
    const std::uint64_t end = static_cast<std::uint64_t>(count) * kEntrySize;
    if (!index.WriteAt(end, record.data(), kEntrySize, error) ||
        (index.Size() != end + kEntrySize && !index.Truncate(end + kEntrySize, error)) ||
        !index.Sync(error)) {
        ReportFileError(index.Path(), error);
        // Take back the record and its texts, so a failed add leaves the diary as it was.
        std::string ignored;
        // Restores the exact size from before the add, partial tail included.
        index.Truncate(indexSizeBefore, ignored);
        text.Truncate(textStart, ignored);
        takeBackClip();
        return false;
    }
    // The recording is removed only after the index is synced, so a failed add never loses it.
    if (clipAppended) {
        std::string ignored;
        Files().Remove(voice_source_, ignored);
    }
    text_length = text.Size();
    index_length = index.Size();
    entry_count = EntriesIn(index_length);
    // The buffer now holds the record as stored, scrambled, with its new offsets and version.
    entry = record;
    if (clipAppended) {
        Changed('v');
    }
    // The text file is only reported as changed when bytes were appended to it.
    if (!appended.empty()) {
        Changed('d');
    }
    Changed('i');
    return true;
}

bool CDiaryDatabase::DeleteEntry(std::int32_t i)
{
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    // EntryCount refreshes entry_count under the lock before i is checked.
    if (!EntryCount() || i < 0 || i >= entry_count) {
        return false;
    }
    if (entry_count == 1) {
        if (!RemoveTableFile(kEntryIndexTable, entry_count)) {
            return false;
        }
        // The texts belong to no entry now; a text file that stays behind only holds dead bytes.
        std::string error;
        const std::string textPath = CompanionPath('d');
        if (Files().Exists(textPath)) {
            if (Files().Remove(textPath, error)) {
                Changed('d');
            } else {
                ReportFileError(textPath, error);
            }
        }
        return true;
    }
    // Every slot except i is kept. The deleted entry's texts stay in the text file as unreferenced
    // bytes.
    std::int32_t pos = 0;
    if (!RewriteTable(kEntryIndexTable, entry_count, pos,
                      [i](std::int32_t at, std::uint8_t*) { return at != i; })) {
        return false;
    }
    // Moving to the end makes a following NextEntry return false.
    current_index = entry_count;
    return true;
}

bool CDiaryDatabase::SortEntries()
{
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    // Usually the newest entry was added last and the index is already in order: find that out
    // from the dates alone, reading through a small window, before touching anything.
    std::vector<std::int64_t> dates;
    {
        OpenFile index(Files(), index_path_, options_.readOnly);
        if (!OpenTable(kIndexRecordTable, index, entry_count)) {
            return false;
        }
        if (entry_count < 2) {
            return true;
        }
        if (index.Size() > kMaxTableBytes) {
            ReportFileError(index.Path(), TooLargeMessage(index.Size()));
            return false;
        }
        dates.resize(static_cast<std::size_t>(entry_count));
        WindowedReader reader(index);
        std::string raw;
        std::string error;
        EntryRecord probe;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            if (!reader.Read(i * kEntrySize, kEntrySize, raw, error)) {
                ReportFileError(index.Path(),
                                error.empty() ? "The file changed while it was read." : error);
                return false;
            }
            std::copy(raw.begin(), raw.end(), probe.bytes.begin());
            dates[i] = probe.DateTime();
        }
        // A partial tail also forces a rewrite, because the rewritten index holds whole records
        // only.
        if (std::is_sorted(dates.begin(), dates.end()) &&
            index.Size() == dates.size() * kEntrySize) {
            return true;
        }
    }
    std::vector<std::uint8_t> records;
    // If the second load finds a different count than the date pass, the sort is given up.
    if (!LoadTable(kIndexRecordTable, records, entry_count) ||
        static_cast<std::size_t>(entry_count) != dates.size()) {
        return false;
    }
    // The order holds record positions, not records. With dates {5, 3, 5} it becomes {1, 0, 2}.
    std::vector<std::size_t> order(dates.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: entries of the same date and time keep the order they were added in.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return dates[a] < dates[b]; });
    // Written out through a small buffer, so a large index is never held twice.
    TempFile temp(Files(), index_path_, kIndexRecordTable.tempPrefix);
    std::string error;
    std::vector<std::uint8_t> chunk;
    // Records are gathered 2048 at a time. The chunk is flushed when it is full or after the last
    // record.
    chunk.reserve(2048 * kEntrySize);
    // The read-only check comes this late, so a read-only diary that is already sorted still
    // returns true.
    bool ok = !options_.readOnly && temp.Create(error);
    for (std::size_t k = 0; ok && k < order.size(); ++k) {
        const std::uint8_t* r = records.data() + order[k] * kEntrySize;
        chunk.insert(chunk.end(), r, r + kEntrySize);
        if (chunk.size() == chunk.capacity() || k + 1 == order.size()) {
            ok = temp.Append(chunk.data(), chunk.size(), error);
            chunk.clear();
        }
    }
    // The index is replaced only if every append, the finish and the commit all succeeded.
    if (!ok || !temp.Finish(error) || !temp.Commit(error)) {
        ReportFileError(index_path_,
                        options_.readOnly ? "The diary is open for reading only." : error);
        return false;
    }
    Changed('i');
    return true;
}

// visit reads the current entry through the buffer and current_index. Returning false stops the
// walk early, and the method still returns true with current_index left at that entry.
bool CDiaryDatabase::ForEachEntry(bool unprotect, const std::function<bool()>& visit)
{
    OpenFile index(Files(), index_path_, options_.readOnly);
    OpenFile text(Files(), EntryTextPath(), options_.readOnly);
    if (!OpenEntryFiles(index, text)) {
        return false;
    }
    std::string error;
    index_length = index.Size();
    text_length = text.Size();
    entry_count = EntriesIn(index_length);
    EntryRecord record;
    std::array<std::string, EntryRecord::kTextCount> texts;
    WindowedReader indexReader(index);
    WindowedReader textReader(text);
    for (std::int32_t pos = 0; pos < entry_count; ++pos) {
        current_index = pos;
        if (!ReadEntryAt(indexReader, textReader, pos, unprotect, record, texts)) {
            // A failure at the first entry gets no notice; any file error was already reported by
            // ReadEntryAt.
            if (pos > 0) {
                ReportNotice(kEntryIndexTable.nextMessage);
            }
            return false;
        }
        entry = record;
        entry_text = texts;
        if (!visit()) {
            return true;
        }
    }
    // After a full walk, the position rests at the end, as NextEntry leaves it.
    current_index = entry_count;
    return true;
}
