#pragma once

// A local calendar day and the arithmetic on it that the reminder rules need. Days are
// counted without time of day, so adding days never lands on the wrong date when daylight
// saving starts or ends between today and the target day.

#include <cstdint>
#include <optional>

namespace quilla::recurrence {

struct CivilDate
{
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekday = 4; // 0 Sunday .. 6 Saturday

    // Days since 1970-01-01 of this date (proleptic Gregorian calendar).
    std::int64_t DayNumber() const;
    static CivilDate FromDayNumber(std::int64_t days);
    // The same calendar date `days` later (month and year roll over).
    CivilDate Plus(std::int64_t days) const { return FromDayNumber(DayNumber() + days); }
};

// A point in time as the user's local clock shows it.
struct LocalMoment
{
    CivilDate date;
    int hour = 0;
    int minute = 0;
};

// Local date and time of `seconds` since 1970 UTC in the process's time zone (TZ); nothing
// for a value the calendar cannot show.
std::optional<LocalMoment> ToLocal(std::int64_t seconds);

} // namespace quilla::recurrence
