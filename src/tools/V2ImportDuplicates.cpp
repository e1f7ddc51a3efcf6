/*
 * Load fills three sets of (date, text) keys from the open diary, and the Has methods look records
 * up in them, so an import can skip what the diary already holds. Load has to run before any
 * lookup, and a failed Load can leave the sets partly filled.
 */
#include "tools/V2ImportDuplicates.h"

#include "storage/CDiaryDatabase.h"

#include <vector>

namespace {

// Reminders an import makes are yearly ones at the old time: only those can be its repeats.
constexpr std::uint8_t kYearly = 0;

} // namespace

bool V2ImportDuplicates::Load(CDiaryDatabase& db)
{
    // A false EntryCount stops the load; entry_count is tested only after this call.
    if (!db.EntryCount()) {
        return false;
    }
    // Each entry is keyed by its date and time with its main text, entry_text[0]. The callback
    // returns true to go on, and a walk that fails fails the whole load.
    if (db.entry_count > 0 && !db.ForEachEntry(true, [&] {
            entries_.emplace(db.entry.DateTime(), db.entry_text[0]);
            return true;
        })) {
        return false;
    }
    std::vector<ReminderRecord> reminders;
    std::vector<PlannerRecord> planned;
    if (!db.LoadReminders(reminders) || !db.LoadPlanned(planned)) {
        return false;
    }
    for (const ReminderRecord& r : reminders) {
        // Only yearly reminders whose date equals their time are kept. HasReminder makes the same
        // test, so any other reminder never matches.
        if (r.Interval() == kYearly && r.Date() == r.Time()) {
            reminders_.emplace(r.Date(), r.Description());
        }
    }
    for (const PlannerRecord& p : planned) {
        planned_.emplace(p.Date(), p.Description());
    }
    return true;
}

bool V2ImportDuplicates::HasEntry(std::int64_t when, const std::string& clearText) const
{
    return entries_.count({when, clearText}) != 0;
}

bool V2ImportDuplicates::HasReminder(const ReminderRecord& reminder) const
{
    return reminder.Interval() == kYearly && reminder.Date() == reminder.Time() &&
           reminders_.count({reminder.Date(), reminder.Description()}) != 0;
}

bool V2ImportDuplicates::HasPlanned(const PlannerRecord& planned) const
{
    return planned_.count({planned.Date(), planned.Description()}) != 0;
}
