/*
 * Converts between calendar dates and a day count from 1970-01-01, and reads the local clock into
 * a date and time. DayNumber and FromDayNumber are inverses, with the weekday derived from the
 * count. ToLocal relies on localtime_r and the process's time zone.
 */
#include "recurrence/CivilDate.h"

#include <ctime>

namespace quilla::recurrence {

// Howard Hinnant's days_from_civil and civil_from_days.
std::int64_t CivilDate::DayNumber() const
{
    // January and February count as months of the previous year so a leap day falls at the end.
    // For 1970-01-01 the sum before the last line is 719468, so the result is 0.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDayNumber(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    // 1970-01-01 was a Thursday.
    const std::int64_t w = (days % 7 + 7 + 4) % 7;
    date.weekday = static_cast<int>(w);
    return date;
}

std::optional<LocalMoment> ToLocal(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year > 9999) {
        return std::nullopt;
    }
    LocalMoment moment;
    moment.date.year = tm.tm_year + 1900;
    moment.date.month = tm.tm_mon + 1;
    moment.date.day = tm.tm_mday;
    moment.date.weekday = tm.tm_wday;
    moment.hour = tm.tm_hour;
    moment.minute = tm.tm_min;
    return moment;
}

} // namespace quilla::recurrence
