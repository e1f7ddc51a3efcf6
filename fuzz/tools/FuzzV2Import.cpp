// A version 2 diary from anywhere imported into a diary of ours. The input is the first byte
// (bit 0: the open diary has no entries yet, and a password for it is given) and then the
// old index, texts, reminders and planned items, separated as SplitInput says. What must hold:
// the old diary is only read; nothing is written outside the open diary (no leftovers beside
// it); a refused import leaves the open diary byte for byte as it was; an accepted one adds
// exactly what it counts; and importing the same old diary again adds nothing.

#include "FuzzDiary.h"
#include "FuzzFolder.h"
#include "storage/CDiaryDatabase.h"
#include "tools/V2Import.h"

#include <cstdint>

namespace {

struct Counts
{
    std::int32_t entries = 0;
    std::int32_t reminders = 0;
    std::int32_t planned = 0;
};

Counts Count(const std::string& index)
{
    SilentReporter quiet;
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &quiet;
    CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 3), options);
    Counts counts;
    db.EntryCount();
    db.ReminderCount();
    db.PlannerCount();
    counts.entries = db.entry_count;
    counts.reminders = db.reminder_count;
    counts.planned = db.planner_count;
    return counts;
}

// The open diary: one entry, one reminder and one planned item, or nothing at all.
void MakeDiary(const std::string& index, bool empty)
{
    SilentReporter quiet;
    DiaryOptions options;
    options.reporter = &quiet;
    CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 3), options);
    db.EntryCount();
    if (empty) {
        return;
    }
    db.ClearEntry();
    db.entry.SetPassword("newpass");
    db.entry.SetDateTime(1'400'000'000);
    db.SetEntryText(0, "already here");
    db.AddEntry();
    db.reminder.SetDate(1'400'000'000);
    db.reminder.SetTime(1'400'000'000);
    db.reminder.SetDescription("Birthday");
    db.AddReminder();
    db.planned.SetDate(1'400'000'000);
    db.planned.SetDescription("Dentist");
    db.AddPlanned();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolder folder("v2import");
    if (size == 0) {
        return 0;
    }
    const bool emptyDiary = (data[0] & 1) != 0;
    const auto pieces = SplitInput(data + 1, size - 1, 4);
    folder.Clear();
    const std::string diary = folder / "Mine.qli";
    MakeDiary(diary, emptyDiary);
    folder.Put("Old.iql", pieces[0]);
    folder.Put("Old.dql", pieces[1]);
    folder.Put("Old.rql", pieces[2]);
    folder.Put("Old.pql", pieces[3]);
    const auto before = folder.Snapshot();
    const Counts counted = Count(diary);

    EntryRecord password;
    password.SetPassword("chosen");
    V2ImportResult result;
    const bool ok = V2Import::Run(diary, folder / "Old.iql", "oldpass", result,
                                  emptyDiary ? &password : nullptr);
    const auto after = folder.Snapshot();
    if (!ok) {
        FuzzCheck(after == before, "a refused import changed or left a file");
        FuzzCheck(!result.error.empty(), "a refused import says nothing");
        return 0;
    }
    // Nothing new beside the diary (a new table inside its folder is the import's), the old
    // diary as it was; only the open diary's own files changed.
    for (const auto& [path, bytes] : after) {
        FuzzCheck(before.count(path) == 1 || path.rfind("Mine/", 0) == 0,
                  "the import left a file behind");
    }
    for (const auto& [path, bytes] : before) {
        FuzzCheck(after.count(path) == 1, "the import removed a file");
        if (path.rfind("Old.", 0) == 0) {
            FuzzCheck(after.at(path) == bytes, "the import changed the old diary");
        }
    }
    const Counts now = Count(diary);
    FuzzCheck(now.entries == counted.entries + result.entries, "entries counted wrong");
    FuzzCheck(now.reminders == counted.reminders + result.reminders, "reminders counted wrong");
    FuzzCheck(now.planned == counted.planned + result.planners, "planned items counted wrong");

    V2ImportResult again;
    FuzzCheck(V2Import::Run(diary, folder / "Old.iql", "oldpass", again),
              "a second import of an accepted old diary was refused");
    FuzzCheck(again.entries + again.reminders + again.planners == 0,
              "a second import added something");
    FuzzCheck(again.skippedEntries == result.entries + result.skippedEntries &&
                  again.skippedReminders == result.reminders + result.skippedReminders &&
                  again.skippedPlanners == result.planners + result.skippedPlanners,
              "a second import skipped a different number");
    FuzzCheck(folder.Snapshot() == after, "a second import that added nothing changed a file");
    return 0;
}
