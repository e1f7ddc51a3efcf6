#pragma once

// The reminders due within the user's look-ahead window: positions in the open diary's
// reminder table, each once, ordered by the first day of the window on which the reminder
// falls and, within a day, by table order. One list lives for the whole run (the reminders
// module owns it); it is rebuilt on every tick of the main window's reminder timer and after
// every change the reminders page makes. A position stays valid until the table is rewritten.

#include "recurrence/CivilDate.h"
#include "storage/CDiaryDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quilla::recurrence {

// Which diary is chosen and how far the run has got (the main window's state).
struct DiaryChoice
{
    std::string indexPath; // empty: no diary selected
    std::uint16_t extLoc = 0;
    bool firstPromptClosed = false; // the first password prompt of the run was closed
    bool diaryLoaded = false;       // its password was accepted
    DiaryOptions options;
};

class DueReminderList
{
public:
    // Rebuilds the list from the chosen diary's reminder table at `nowSeconds` with a window
    // of today and `lookAheadDays` more days. Leaves the list as it was (and returns false)
    // while no diary is selected, before the first password prompt closed, or when the table
    // is empty or unreadable.
    bool ComputeDueReminders(const DiaryChoice& diary, std::int64_t nowSeconds, int lookAheadDays);

    // True when a due Weekly or Daily reminder falls on the day of `nowSeconds` and its time
    // of day is that minute;
    // only while a diary is open, its table holds records and the list is not empty.
    bool CheckReminderAlarm(const DiaryChoice& diary, std::int64_t nowSeconds) const;
    // The due reminders that ring at that minute (what CheckReminderAlarm tests), as records.
    std::vector<ReminderRecord> Ringing(const DiaryChoice& diary, std::int64_t nowSeconds) const;

    const std::vector<std::int32_t>& Positions() const { return positions_; }
    bool Empty() const { return positions_.empty(); }
    void Release() { positions_ = {}; }

    // The due positions of `table` for the window starting at `today` (pure; no file).
    static std::vector<std::int32_t> DuePositions(const std::vector<ReminderRecord>& table,
                                                  const CivilDate& today, int lookAheadDays);

private:
    std::vector<std::int32_t> positions_;
};

} // namespace quilla::recurrence
