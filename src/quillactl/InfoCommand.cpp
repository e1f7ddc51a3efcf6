/*
 * Prints what a diary holds and how large its files are, then how many bytes of the text file no
 * current entry points at. Run passes Attempt to ConsistentRead::Run, and Attempt reads only
 * through the file system it is handed. Attempt works in three passes: table counts from kCounts,
 * file sizes from kDiaryFiles, then a scan of the raw index records. The file pass must come
 * before the scan, because it records the text file's size. A problem only sets `unreadable` and
 * printing goes on, so the report stays as full as possible; any problem, or anything the reporter
 * saw, makes the status kExitProblems.
 */
#include "quillactl/InfoCommand.h"

#include "quillactl/ConsistentRead.h"
#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryFileKinds.h"
#include "quillactl/ExitCode.h"
#include "quillactl/RawFile.h"
#include "quillactl/TextUsage.h"

#include <iomanip>

namespace quilla::ctl {

namespace {

// One line of the counts. `letter` is what KindOf takes to find the table's file. `count` is
// called first and returns false when the table cannot be read. `value` is the data member that
// holds the count once `count` has succeeded.
struct TableCount
{
    const char* label;
    char letter;
    bool (CDiaryDatabase::*count)();
    std::int32_t CDiaryDatabase::*value;
};

constexpr TableCount kCounts[] = {
    {"Entries", '\0', &CDiaryDatabase::EntryCount, &CDiaryDatabase::entry_count},
    {"Reminders", 'r', &CDiaryDatabase::ReminderCount, &CDiaryDatabase::reminder_count},
    {"Planned items", 'p', &CDiaryDatabase::PlannerCount, &CDiaryDatabase::planner_count},
    {"Contacts", 'a', &CDiaryDatabase::AddressCount, &CDiaryDatabase::address_count},
    {"Recipes", 'k', &CDiaryDatabase::RecipeCount, &CDiaryDatabase::cooking_count},
    {"Ingredients", 'n', &CDiaryDatabase::IngredientCount, &CDiaryDatabase::ingredients_count},
    {"Recipe ingredients", 'x', &CDiaryDatabase::TempIngredientCount,
     &CDiaryDatabase::ingredients_temp_count},
    {"Medication", 'm', &CDiaryDatabase::MedicationCount, &CDiaryDatabase::medication_count},
};

} // namespace

int InfoCommand::Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err)
{
    // Attempt works with the file system and streams that ConsistentRead::Run passes to the
    // lambda, not with its own.
    return ConsistentRead::Run(diary, out, err,
                               [&](quilla::storage::FileSystem& fs, std::ostream& o,
                                   std::ostream& e) { return Attempt(diary, fs, o, e); });
}

int InfoCommand::Attempt(const DiaryLocation& diary, quilla::storage::FileSystem& fs,
                         std::ostream& out, std::ostream& err)
{
    // Diagnostics from opening the diary go to `err`; reporter.Any() at the end turns any of them
    // into kExitProblems.
    CtlReporter reporter(err);
    auto db = diary.Open(reporter, &fs);
    bool unreadable = false;

    out << "Diary: " << diary.Name() << " (" << diary.IndexPath() << ")\n";
    // A cut-short switch is shown and marks the result as a problem, but the counts and sizes
    // below are still printed.
    if (db->SwitchInterrupted()) {
        out << "Interrupted change: " << ConsistentRead::InterruptedSwitchMessage(*db) << '\n';
        unreadable = true;
    }
    for (const TableCount& t : kCounts) {
        // Looked at first: the storage would take a folder in place of a file for an empty one.
        RawFile file;
        std::string error;
        const DiaryFileKind& kind = KindOf(t.letter);
        // The raw file must open and the count call must succeed. `error` stays empty when only
        // the count failed, which is why the parenthesis is printed only when `error` has text.
        if (!file.Open(PathOf(*db, kind), error) || !((*db).*t.count)()) {
            out << t.label << ": unreadable" << (error.empty() ? "" : " (" + error + ")") << '\n';
            unreadable = true;
            continue;
        }
        // A file longer than kMaxTableBytes has no count printed; the pointer-to-member value is
        // never read for it.
        if (file.Size() > CDiaryDatabase::kMaxTableBytes) {
            out << t.label << ": unreadable (the file is " << file.Size()
                << " bytes long, more than any diary's can be)\n";
            unreadable = true;
            continue;
        }
        out << t.label << ": " << (*db).*t.value;
        // Bytes left over after whole records are shown beside the count. For example, with a
        // record size of 100, a 250-byte file gives " (and 50 bytes of a partial record)".
        if (file.Size() % kind.recordSize != 0) {
            out << " (and " << file.Size() % kind.recordSize << " bytes of a partial record)";
        }
        out << '\n';
    }

    out << "Files:\n";
    std::uint64_t textSize = 0;
    bool textReadable = false;
    for (const DiaryFileKind& kind : kDiaryFiles) {
        RawFile file;
        std::string error;
        // The name is padded on the left to 24 columns, then std::right is restored so that the
        // size lines up right-aligned in 12 columns.
        out << "  " << std::left << std::setw(24) << ShortPathOf(*db, kind) << std::right;
        if (!file.Open(PathOf(*db, kind), error)) {
            out << "unreadable: " << error << '\n';
            unreadable = true;
            continue;
        }
        // A file that opens but does not exist is only reported as "missing"; unlike an open
        // failure, this does not mark the result as a problem.
        if (!file.Exists()) {
            out << "missing\n";
        } else {
            out << std::setw(12) << file.Size() << " bytes\n";
        }
        // The text file's size is kept for the dead-byte scan. `textReadable` is set only when
        // this file opened.
        if (kind.letter == 'd') {
            textSize = file.Size();
            textReadable = true;
        }
    }

    // Dead bytes: text bytes no current entry points at. Only offsets and lengths are read;
    // nothing protected is looked at.
    RawFile index;
    std::string error;
    std::string records;
    // `error` is new here, so when the text file was unreadable it stays empty and the message at
    // the end says just "unreadable".
    if (textReadable && index.Open(diary.IndexPath(), error) && index.ReadAll(records, error)) {
        TextUsage usage(textSize);
        int skipped = 0;
        int missing = 0; // texts that reach beyond the end of the text file
        EntryRecord record;
        // Only whole records are read; a partial record at the end of the index is never looked
        // at.
        for (std::size_t at = 0; at + EntryRecord::kSize <= records.size();
             at += EntryRecord::kSize) {
            std::copy_n(records.data() + at, EntryRecord::kSize, record.bytes.begin());
            // A record of another format version would be read with the wrong layout, so it is
            // counted and skipped.
            if (record.Version() != EntryRecord::kFormatVersion) {
                ++skipped;
                continue;
            }
            for (int i = 0; i < EntryRecord::kTextCount; ++i) {
                const std::uint64_t offset = record.TextOffset(i);
                const std::uint64_t length = record.TextLength(i);
                // Written so that nothing overflows: once offset <= textSize, textSize - offset
                // cannot wrap. Example: with textSize 1000, offset 900 and length 200, 200 > 100,
                // so the text counts as missing. A zero-length text never counts as missing.
                if (length != 0 && (offset > textSize || length > textSize - offset)) {
                    ++missing;
                }
                usage.Use(offset, length);
            }
        }
        const std::uint64_t dead = usage.DeadBytes();
        // Missing texts are reported before the dead bytes and make the result a problem; dead
        // bytes alone never do.
        if (missing > 0) {
            // Dead bytes mean little when texts are gone: say what matters.
            out << "Text file: texts are missing (" << missing
                << (missing == 1 ? " text points" : " texts point")
                << " beyond the end of the text file at " << textSize << " bytes)\n";
            if (dead > 0) {
                out << "  and " << dead << " bytes of the text file are used by no current entry\n";
            }
            unreadable = true;
        } else if (dead == 0) {
            out << "Text file: no dead bytes\n";
        } else {
            out << "Text file: " << dead << " dead bytes (used by no current entry; compacting the"
                << " text file removes them)\n";
        }
        if (skipped > 0) {
            out << "  (" << skipped << " entries of another format version were not looked at)\n";
        }
    } else {
        out << "Text file: dead bytes unknown (" << (error.empty() ? "unreadable" : error) << ")\n";
        unreadable = true;
    }
    return unreadable || reporter.Any() ? kExitProblems : kExitOk;
}

} // namespace quilla::ctl
