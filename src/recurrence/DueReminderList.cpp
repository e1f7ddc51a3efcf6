/*
 * Builds the list of due reminder positions from the diary's reminder table, and later tests which
 * of those reminders ring at a given minute. DuePositions is the pure part: it turns each record
 * into a DueRule and walks the window day by day. ComputeDueReminders and Ringing each open the
 * chosen diary afresh and reload the table. Ringing therefore indexes the current table with
 * positions saved earlier.
 */
#include "recurrence/DueReminderList.h"

#include "recurrence/ReminderRules.h"

namespace quilla::recurrence {

namespace {

CDiaryDatabase OpenChosen(const DiaryChoice& diary)
{
    return CDiaryDatabase(0, diary.indexPath, diary.extLoc, diary.options);
}

} // namespace

std::vector<std::int32_t> DueReminderList::DuePositions(const std::vector<ReminderRecord>& table,
                                                        const CivilDate& today, int lookAheadDays)
{
    std::vector<DueRule> rules;
    rules.reserve(table.size());
    for (const ReminderRecord& r : table) {
        rules.emplace_back(r);
    }
    // Walked day by day so the order is by first due day, then table order. Listed records
    // leave the pending list, which stands in for searching the due list for duplicates.
    std::vector<std::int32_t> due;
    std::vector<std::size_t> pending;
    pending.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        pending.push_back(i);
    }
    // The walk stops early once every record is listed; lookAheadDays of 0 checks today only, and
    // a negative value checks nothing.
    for (int offset = 0; offset <= lookAheadDays && !pending.empty(); ++offset) {
        const CivilDate target = today.Plus(offset);
        std::size_t kept = 0;
        for (const std::size_t i : pending) {
            if (rules[i].DueOn(target, offset)) {
                due.push_back(static_cast<std::int32_t>(i));
            } else {
                // Records not yet due are compacted to the front in place, keeping table order for
                // the next day.
                pending[kept++] = i;
            }
        }
        pending.resize(kept);
    }
    return due;
}

bool DueReminderList::ComputeDueReminders(const DiaryChoice& diary, std::int64_t nowSeconds,
                                          int lookAheadDays)
{
    if (diary.indexPath.empty() || !diary.firstPromptClosed) {
        return false;
    }
    const auto now = ToLocal(nowSeconds);
    if (!now) {
        return false;
    }
    CDiaryDatabase db = OpenChosen(diary);
    std::vector<ReminderRecord> table;
    if (!db.LoadReminders(table) || table.empty()) {
        return false;
    }
    positions_ = DuePositions(table, now->date, lookAheadDays);
    return true;
}

bool DueReminderList::CheckReminderAlarm(const DiaryChoice& diary, std::int64_t nowSeconds) const
{
    return !Ringing(diary, nowSeconds).empty();
}

std::vector<ReminderRecord> DueReminderList::Ringing(const DiaryChoice& diary,
                                                     std::int64_t nowSeconds) const
{
    std::vector<ReminderRecord> ringing;
    if (!diary.diaryLoaded || diary.indexPath.empty() || positions_.empty()) {
        return ringing;
    }
    const auto now = ToLocal(nowSeconds);
    if (!now) {
        return ringing;
    }
    CDiaryDatabase db = OpenChosen(diary);
    std::vector<ReminderRecord> table;
    if (!db.LoadReminders(table) || table.empty()) {
        return ringing;
    }
    for (const std::int32_t pos : positions_) {
        // A negative position, or one past the end of a table that shrank since the list was
        // built, is skipped rather than read.
        if (pos >= 0 && static_cast<std::size_t>(pos) < table.size() &&
            RingsAt(table[static_cast<std::size_t>(pos)], *now)) {
            ringing.push_back(table[static_cast<std::size_t>(pos)]);
        }
    }
    return ringing;
}

} // namespace quilla::recurrence
