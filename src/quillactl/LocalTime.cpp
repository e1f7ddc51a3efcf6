/*
 * Formats stored UTC seconds as ISO 8601 local time with the UTC offset, using the system time
 * zone through localtime_r.
 */
#include "quillactl/LocalTime.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace quilla::ctl {

std::optional<std::string> LocalTime::Iso(std::int64_t seconds)
{
    // Values outside the range of time_t would not survive the cast.
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max()) {
        return std::nullopt;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) {
        return std::nullopt;
    }
    const long long year = static_cast<long long>(tm.tm_year) + 1900;
    // %04lld gives exactly four digits only for years 0 to 9999.
    if (year < 0 || year > 9999) {
        return std::nullopt;
    }
    const long offset = tm.tm_gmtoff;
    // The sign is written separately from the hours and minutes, so an offset of -19800 seconds
    // gives -05:30.
    const long absOffset = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  offset < 0 ? '-' : '+', absOffset / 3600, (absOffset % 3600) / 60);
    return std::string(text);
}

} // namespace quilla::ctl
