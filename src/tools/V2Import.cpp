/*
 * Imports an old-format diary into the open one. Run first reads every old file: the index, and
 * the text, reminder and planner files named by changing the first letter of its extension. It
 * checks the typed password against the first index record and rejects cut files or texts out of
 * range, all before the open diary is touched. Then it copies the open diary into a staging folder
 * and adds the entries, reminders and planned items that V2ImportDuplicates does not find there
 * already. The copy is switched in only if every write succeeded.
 */
#include "tools/V2Import.h"

#include "backup/BackupMaker.h"
#include "backup/DiaryPlacement.h"
#include "backup/DiarySet.h"
#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/TextProtection.h"
#include "tools/V2ImportDuplicates.h"

#include <cstring>
#include <vector>

namespace {

using quilla::storage::FileSystem;

// Keeps only the first report the storage gives, prefixed by its path when it has one.
class Collector : public StorageReporter
{
public:
    void Report(const StorageReport& r) override
    {
        if (text.empty()) {
            text = r.path.empty() ? r.text : r.path + ": " + r.text;
        }
    }
    std::string text;
};

// Reads four bytes little-endian, the highest byte first into the shift. For example, bytes 01 02
// 00 00 give 0x0201, which is 513. The caller has to make sure that at + 3 lies inside b.
std::uint32_t U32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::int32_t I32(const std::string& b, std::size_t at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

std::string ShortName(const std::string& path)
{
    // When there is no slash, npos + 1 wraps to 0 and the whole path is returned.
    return path.substr(path.find_last_of('/') + 1);
}

// A zero-terminated text of at most `width` bytes.
std::string FieldText(const std::string& b, std::size_t at, std::size_t width)
{
    const std::string raw = b.substr(at, width);
    // substr stops at the end of b, and the text then stops at its first zero byte, or at width
    // bytes if there is none.
    return raw.substr(0, raw.find('\0'));
}

struct OldEntry
{
    EntryRecord fields; // the converted values only
    std::string text;   // clear, Windows-1252
};

// A file of fixed records that does not end on a record boundary has lost the end of its last
// record: its help promises that nothing is added from a damaged diary.
std::string CutRecordMessage(const std::string& path, std::size_t size, std::size_t record)
{
    // For example, a 250-byte file of 72-byte records has 3 whole records, and 250 - 216 = 34
    // bytes after them.
    const std::size_t whole = size / record;
    return "The old diary is damaged: " + ShortName(path) + " ends in a cut record (" +
           std::to_string(size - whole * record) + " bytes after its " + std::to_string(whole) +
           " whole records of " + std::to_string(record) + " bytes). Nothing was imported.";
}

// Whether the diary holds an entry; false with the reason when that cannot be told.
bool DiaryHasEntries(const std::string& diaryIndex, bool& has, std::string& error)
{
    // The diary is opened read-only with a Collector, so a failure comes back as readable text
    // instead of being lost.
    Collector collector;
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &collector;
    CDiaryDatabase db(0, diaryIndex, static_cast<std::uint16_t>(diaryIndex.size() - 3), options);
    if (!db.EntryCount()) {
        error = collector.text.empty() ? "The diary cannot be read." : collector.text;
        return false;
    }
    has = db.entry_count > 0;
    return true;
}

} // namespace

std::string V2Import::ShortPasswordMessage()
{
    return "You must enter at least 3 characters in the old password field!";
}

std::string V2Import::WrongPasswordMessage()
{
    return "The password you've specified is invalid for this diary! Please make sure you are "
           "opening the diary you wish to and that you are entering the password correctly. "
           "Remember, the password is case sEnSiTiVe!";
}

std::string V2Import::NeedsPasswordMessage()
{
    return "Nothing was imported: your diary has no entries yet, so it has no password, and the "
           "imported entries need one.";
}

// Replaces the first character after the last dot, so "a/b.i2" with 'd' gives "a/b.d2". The result
// is empty when the last path component has no dot or the dot is the final character, and `read`
// then reports the empty path as unreadable.
std::string V2Import::Sibling(const std::string& oldIndex, char letter)
{
    const auto dot = oldIndex.find_last_of('.');
    const auto slash = oldIndex.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot + 1 >= oldIndex.size()) {
        return {};
    }
    std::string path = oldIndex;
    path[dot + 1] = letter;
    return path;
}

bool V2Import::Run(const std::string& diaryIndex, const std::string& oldIndex,
                   const std::string& oldPasswordUtf8, V2ImportResult& result,
                   const EntryRecord* newDiaryPassword)
{
    // The result is reset, so the counts start at zero on every run, including a second run after
    // needsPassword.
    result = V2ImportResult{};
    const std::string typed = quilla::storage::Cp1252FromUtf8(oldPasswordUtf8);
    // The length rule counts the bytes of the UTF-8 text as typed.
    if (oldPasswordUtf8.size() < 3) {
        result.error = ShortPasswordMessage();
        return false;
    }
    FileSystem& fs = FileSystem::Default();
    // Reads a whole file up to the table size limit. On failure it leaves a message in
    // result.error that names the path, so every caller only has to return false.
    auto read = [&](const std::string& path, std::string& bytes) {
        std::string why;
        if (path.empty() ||
            !quilla::backup::ReadWholeFile(fs, path, bytes, why, CDiaryDatabase::kMaxTableBytes)) {
            result.error =
                "The file " + path + " cannot be read: " + why + ". Nothing was imported.";
            return false;
        }
        return true;
    };
    std::string index;
    std::string texts;
    if (!read(oldIndex, index) || !read(Sibling(oldIndex, 'd'), texts)) {
        return false;
    }
    const std::size_t records = index.size() / kIndexRecord;

    // The password of the first record decides, before anything else is looked at.
    if (records > 0) {
        // Thirty scrambled password bytes follow the 4-byte length at the start of the first
        // record. They are unscrambled in place, then the first `length` bytes, capped at 30, must
        // equal the typed password in Windows-1252.
        std::string stored(index.data() + 4, 30);
        quilla::storage::ScrambleBytes(reinterpret_cast<std::uint8_t*>(stored.data()),
                                       stored.size(), quilla::storage::kPasswordMask);
        const std::uint32_t length = std::min<std::uint32_t>(U32(index, 0), 30);
        if (stored.substr(0, length) != typed) {
            result.error = WrongPasswordMessage();
            result.wrongPassword = true;
            return false;
        }
    }
    // Checked after the password, so a wrong password is reported even when the index is also cut.
    if (index.size() % kIndexRecord != 0) {
        result.error = CutRecordMessage(oldIndex, index.size(), kIndexRecord);
        return false;
    }
    // The text key comes from the typed password, which at this point matches the stored one.
    const std::uint8_t key = quilla::storage::TextKey(typed);
    std::vector<OldEntry> entries;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t at = k * kIndexRecord;
        const std::uint64_t offset = U32(index, at + 64);
        const std::uint64_t length = U32(index, at + 68);
        // The sum is taken in 64 bits, so two large 32-bit values cannot wrap around and pass this
        // test.
        if (offset + length > texts.size()) {
            result.error = "The old diary is damaged: the text of entry " + std::to_string(k + 1) +
                           " (the record at byte " + std::to_string(at) + " of " +
                           ShortName(oldIndex) + ") lies beyond the end of " +
                           ShortName(Sibling(oldIndex, 'd')) + ". Nothing was imported.";
            return false;
        }
        OldEntry e;
        // Each field sits at a fixed offset in the record. The scales are 32-bit values narrowed
        // to one byte, the two check marks are single bytes, and the float is read as raw bits.
        e.fields.SetDateTime(I32(index, at + 34));
        e.fields.Set(EntryRecord::kMood, static_cast<std::int8_t>(I32(index, at + 38)));
        e.fields.Set(EntryRecord::kScale3, static_cast<std::int8_t>(I32(index, at + 42)));
        e.fields.Set(EntryRecord::kScale4, static_cast<std::int8_t>(I32(index, at + 46)));
        e.fields.Set(EntryRecord::kCheckMark2, static_cast<std::uint8_t>(index[at + 50]));
        e.fields.Set(EntryRecord::kCheckMark1, static_cast<std::uint8_t>(index[at + 51]));
        e.fields.Set(EntryRecord::kFloat1, std::bit_cast<float>(U32(index, at + 52)));
        e.fields.Set(EntryRecord::kInteger1, I32(index, at + 56));
        e.fields.Set(EntryRecord::kScale5, static_cast<std::int8_t>(I32(index, at + 60)));
        e.text = texts.substr(offset, length);
        quilla::storage::UnprotectText(key, e.text);
        entries.push_back(std::move(e));
    }
    std::string reminderBytes;
    std::string plannerBytes;
    const std::string reminderPath = Sibling(oldIndex, 'r');
    const std::string plannerPath = Sibling(oldIndex, 'p');
    // Both the reminder and the planner file are required; if either one cannot be read, nothing
    // is imported.
    if (!read(reminderPath, reminderBytes) || !read(plannerPath, plannerBytes)) {
        return false;
    }
    if (reminderBytes.size() % kReminderRecord != 0) {
        result.error = CutRecordMessage(reminderPath, reminderBytes.size(), kReminderRecord);
        return false;
    }
    if (plannerBytes.size() % kPlannerRecord != 0) {
        result.error = CutRecordMessage(plannerPath, plannerBytes.size(), kPlannerRecord);
        return false;
    }

    // A diary without entries has no password to give the imported ones: the caller asks for
    // one and runs again.
    bool hasEntries = false;
    std::string error;
    if (!DiaryHasEntries(diaryIndex, hasEntries, error)) {
        result.error = error + " Nothing was imported.";
        return false;
    }
    // A password is needed only when there are entries to add. An import of reminders and planned
    // items alone goes on without one.
    if (!entries.empty() && !hasEntries && newDiaryPassword == nullptr) {
        result.error = NeedsPasswordMessage();
        result.needsPassword = true;
        return false;
    }

    // Everything is read: now a copy of the open diary takes the additions.
    quilla::backup::DiarySet diary;
    if (!quilla::backup::DiarySet::Describe(diaryIndex, diary, error)) {
        result.error = error;
        return false;
    }
    quilla::backup::DiaryPlacement place(fs, diary.Parent(), diary.Name());
    quilla::backup::BackupManifest unused;
    std::string failed;
    quilla::backup::BackupMaker copier(fs, fs);
    // Stage copies the open diary into the staging folder. On any failure the placement is
    // abandoned, so no half-made copy stays behind.
    if (!place.Prepare(error) ||
        !copier.Stage(diary, place.StagingFolder(), false, unused, failed, error)) {
        place.Abandon();
        result.error = "The diary could not be copied for the import (" +
                       quilla::backup::BackupMaker::FailureText(failed, error) +
                       "). Nothing was imported.";
        return false;
    }
    const std::string staged =
        quilla::backup::JoinPath(place.StagingFolder(), diary.Name() + ".qli");
    Collector collector;
    bool ok = true;
    bool changed = false;
    {
        DiaryOptions options;
        options.reporter = &collector;
        CDiaryDatabase db(0, staged, static_cast<std::uint16_t>(staged.size() - 3), options);
        V2ImportDuplicates present;
        // Loads what the staged diary already holds, so duplicates can be recognised.
        ok = present.Load(db);
        EntryRecord first;
        if (ok && !entries.empty()) {
            if (db.entry_count > 0) {
                ok = db.FirstEntry(true);
                first = db.entry;
            } else {
                first = *newDiaryPassword;
            }
        }
        for (std::size_t k = 0; ok && k < entries.size(); ++k) {
            const OldEntry& e = entries[k];
            // An entry with the same date-time and text as one already present is counted as
            // skipped, not added again.
            if (present.HasEntry(e.fields.DateTime(), e.text)) {
                ++result.skippedEntries;
                continue;
            }
            db.ClearEntry();
            db.entry = e.fields;
            // Password, version and reset questions are the open diary's.
            std::memcpy(db.entry.data(), first.data(), 224);
            db.entry_text[0] = e.text;
            ok = db.AddEntry();
            // The first failed add sets ok to false, which stops this loop and all the loops after
            // it.
            result.entries += ok ? 1 : 0;
        }
        if (ok && result.entries > 0) {
            // Sorting happens only when entries were added.
            ok = db.SortEntries();
        }
        // The bound (k + 1) * kReminderRecord <= size reads whole records only.
        for (std::size_t k = 0; ok && (k + 1) * kReminderRecord <= reminderBytes.size(); ++k) {
            const std::size_t at = k * kReminderRecord;
            db.reminder = ReminderRecord{};
            // Every old reminder becomes yearly, on weekday 0. Its date and its time both come
            // from the same 32-bit value at the start of the record, and its text comes from the
            // 40 bytes after it.
            db.reminder.SetInterval(0);
            db.reminder.SetDate(I32(reminderBytes, at));
            db.reminder.SetTime(I32(reminderBytes, at));
            db.reminder.SetWeekday(0);
            db.reminder.SetDescription(
                quilla::storage::Utf8FromCp1252(FieldText(reminderBytes, at + 4, 40)));
            if (present.HasReminder(db.reminder)) {
                ++result.skippedReminders;
                continue;
            }
            ok = db.AddReminder();
            result.reminders += ok ? 1 : 0;
        }
        for (std::size_t k = 0; ok && (k + 1) * kPlannerRecord <= plannerBytes.size(); ++k) {
            const std::size_t at = k * kPlannerRecord;
            db.planned = PlannerRecord{};
            // Date at the record start, text in 49 bytes from offset 8, done flag in the low byte
            // of the value at offset 58, and priority 0, which TextExport shows as Normal.
            db.planned.SetDate(I32(plannerBytes, at));
            db.planned.SetDescription(
                quilla::storage::Utf8FromCp1252(FieldText(plannerBytes, at + 8, 49)));
            db.planned.Set(PlannerRecord::kDone,
                           static_cast<std::uint8_t>(U32(plannerBytes, at + 58) & 0xFF));
            db.planned.SetPriority(0);
            if (present.HasPlanned(db.planned)) {
                ++result.skippedPlanners;
                continue;
            }
            ok = db.AddPlanned();
            result.planners += ok ? 1 : 0;
        }
        // True only when something was actually added; skipped records alone do not count as a
        // change.
        changed = result.entries + result.reminders + result.planners > 0;
    }
    if (ok && !changed) {
        // Everything was there already: the diary stays exactly as it was.
        place.Abandon();
        return true;
    }
    // Switch is attempted only when every add succeeded. On any failure the staged copy is dropped
    // and every count is zeroed, so the result reports nothing added.
    if (!ok || !place.Switch(failed, error)) {
        place.Abandon();
        result.error =
            "The import could not be written (" +
            (ok ? quilla::backup::BackupMaker::FailureText(failed, error) : collector.text) +
            "). Your diary has not been changed.";
        result.entries = result.reminders = result.planners = 0;
        result.skippedEntries = result.skippedReminders = result.skippedPlanners = 0;
        return false;
    }
    return true;
}
