#pragma once

// Diary times (seconds since 1970 UTC, made from the user's local time) shown as local time.

#include <cstdint>
#include <optional>
#include <string>

namespace quilla::ctl {

class LocalTime
{
public:
    // ISO 8601 with the offset from UTC, such as "2024-03-05T14:30:00+01:00"; nothing for a
    // time the calendar cannot show (years before 0 or after 9999).
    static std::optional<std::string> Iso(std::int64_t seconds);
};

} // namespace quilla::ctl
