#pragma once

// What a reminder's stored fields mean: the names and occurrence texts the windows show, on
// which local calendar days it is due, and whether it rings at a given minute. Plain C++ over
// the record; the local time zone is the process's (TZ).

#include "recurrence/CivilDate.h"
#include "storage/ReminderRecord.h"

#include <cstdint>
#include <string>

namespace quilla::recurrence {

enum ReminderInterval : std::uint8_t {
    kYearly = 0,
    kMonthly = 1,
    kWeekly = 2,
    kDaily = 3,
    // Shown when met in a table; nothing creates it and it is never due.
    kBiWeekly = 4,
};

// "Yearly", "Monthly", "Weekly", "Daily" ("Bi-Weekly" for 4); empty for any other code.
std::string ReminderIntervalName(std::uint8_t code);
// "Sunday" .. "Saturday" for 0..6; empty otherwise.
std::string WeekdayName(int weekday);

// The occurrence text of a reminder with these fields ("every year on the 05 of March",
// "on the 05 day of every month", "every Monday at 09:30", "everyday at 07:05"); empty for
// a code without one.
std::string FormatReminderOccurrence(std::uint8_t interval, std::int64_t date, std::int64_t time,
                                     std::uint8_t weekday);
std::string FormatReminderOccurrence(const ReminderRecord& reminder);

// The fields of a reminder that the due test reads, turned into local calendar terms once.
class DueRule
{
public:
    explicit DueRule(const ReminderRecord& reminder);
    // Due on `target`, which lies `offset` days after today (0 = today).
    bool DueOn(const CivilDate& target, std::int64_t offset) const;

private:
    std::uint8_t interval_;
    std::uint8_t weekday_;
    bool dateKnown_ = false;
    int month_ = 0;
    int day_ = 0;
};

// A Weekly or Daily reminder that falls on `now`'s local day (Daily: every day) and whose
// local time of day is `now`'s hour and minute. The main window's alarm and quillactl due
// both ask this.
bool RingsAt(const ReminderRecord& reminder, const LocalMoment& now);

// The look-ahead in days: "RemindersDays" when "RemindersShow" is on, else 0; kept to 0..355.
int LookAheadDays(int remindersShow, int remindersDays);

} // namespace quilla::recurrence
