/*
 * Turns a reminder's stored interval code, date, time and weekday into display text and into due
 * and ring tests. Stored seconds reach calendar terms through ToLocal. An empty ToLocal result
 * makes the formatters return an empty string and the due tests fail. DueRule converts a record's
 * date once, so a run of days can be tested without converting it again. RingsAt builds a DueRule,
 * asks it about today, and then matches the hour and minute.
 */
#include "recurrence/ReminderRules.h"

#include <array>
#include <cstdio>

namespace quilla::recurrence {

namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Zero-pads to at least two digits: 5 gives "05" and 12 stays "12". A wider number is kept whole.
std::string TwoDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string HourMinute(const LocalMoment& m)
{
    return TwoDigits(m.hour) + ":" + TwoDigits(m.minute);
}

} // namespace

std::string ReminderIntervalName(std::uint8_t code)
{
    switch (code) {
    case kYearly:
        return "Yearly";
    case kMonthly:
        return "Monthly";
    case kWeekly:
        return "Weekly";
    case kDaily:
        return "Daily";
    case kBiWeekly:
        return "Bi-Weekly";
    default:
        return {};
    }
}

std::string WeekdayName(int weekday)
{
    if (weekday < 0 || weekday > 6) {
        return {};
    }
    return kWeekdays[static_cast<std::size_t>(weekday)];
}

std::string FormatReminderOccurrence(std::uint8_t interval, std::int64_t date, std::int64_t time,
                                     std::uint8_t weekday)
{
    // Yearly and Monthly read only the date field, and Weekly, Bi-Weekly and Daily read only the
    // time field. The other field is ignored.
    switch (interval) {
    case kYearly:
    case kMonthly: {
        const auto d = ToLocal(date);
        if (!d) {
            return {};
        }
        if (interval == kYearly) {
            // The month is used as 1..12, so March (3) picks kMonths[2].
            return "every year on the " + TwoDigits(d->date.day) + " of " +
                   kMonths[static_cast<std::size_t>(d->date.month - 1)];
        }
        return "on the " + TwoDigits(d->date.day) + " day of every month";
    }
    case kWeekly:
    case kBiWeekly:
    case kDaily: {
        const auto t = ToLocal(time);
        if (!t) {
            return {};
        }
        if (interval == kDaily) {
            return "everyday at " + HourMinute(*t);
        }
        // A weekday outside 0..6 gives an empty name, e.g. weekday 9 at 09:30 yields "every  at
        // 09:30".
        return std::string(interval == kWeekly ? "every " : "every other ") + WeekdayName(weekday) +
               " at " + HourMinute(*t);
    }
    default:
        return {};
    }
}

std::string FormatReminderOccurrence(const ReminderRecord& reminder)
{
    return FormatReminderOccurrence(reminder.Interval(), reminder.Date(), reminder.Time(),
                                    reminder.Weekday());
}

DueRule::DueRule(const ReminderRecord& reminder)
    : interval_(reminder.Interval()), weekday_(reminder.Weekday())
{
    // Only Yearly and Monthly need the date. If it can't be converted, dateKnown_ stays false and
    // DueOn returns false for them on every day.
    if (interval_ == kYearly || interval_ == kMonthly) {
        if (const auto d = ToLocal(reminder.Date())) {
            dateKnown_ = true;
            month_ = d->date.month;
            day_ = d->date.day;
        }
    }
}

bool DueRule::DueOn(const CivilDate& target, std::int64_t offset) const
{
    switch (interval_) {
    case kYearly:
        return dateKnown_ && month_ == target.month && day_ == target.day;
    case kMonthly:
        return dateKnown_ && day_ == target.day;
    case kWeekly:
        // The stored weekday is compared as is, with the same 0 = Sunday numbering as WeekdayName.
        return weekday_ == target.weekday;
    case kDaily:
        // Daily counts only for today (offset 0), never for days further ahead.
        return offset == 0;
    default:
        return false;
    }
}

bool RingsAt(const ReminderRecord& reminder, const LocalMoment& now)
{
    // Yearly, Monthly and Bi-Weekly reminders never ring here, whatever their stored time.
    if (reminder.Interval() != kWeekly && reminder.Interval() != kDaily) {
        return false;
    }
    // The due list looks days ahead; the alarm rings only on the reminder's own day, so a
    // Weekly reminder for Thursday stays quiet at its time on Monday.
    if (!DueRule(reminder).DueOn(now.date, 0)) {
        return false;
    }
    const auto t = ToLocal(reminder.Time());
    return t && t->hour == now.hour && t->minute == now.minute;
}

int LookAheadDays(int remindersShow, int remindersDays)
{
    if (remindersShow == 0) {
        return 0;
    }
    // Clamped to 0..355: 400 gives 355, -3 gives 0, and 14 stays 14.
    return remindersDays < 0 ? 0 : (remindersDays > 355 ? 355 : remindersDays);
}

} // namespace quilla::recurrence
