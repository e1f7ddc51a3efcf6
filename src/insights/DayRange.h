#pragma once

// A window of local calendar days (days since 1970-01-01), both ends included; an end left
// open follows the diary's first or last entry.

#include <cstdint>
#include <optional>

namespace quilla::insights {

struct DayRange
{
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;

    bool Contains(std::int64_t day) const
    {
        return (!first || day >= *first) && (!last || day <= *last);
    }
};

} // namespace quilla::insights
