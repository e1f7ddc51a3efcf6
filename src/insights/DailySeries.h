#pragma once

// One value per calendar day of a diary quantity (the mood, a parameter, a rating, ...), over
// the days of a SeriesSet. A day without a value holds NaN: unset is never a number.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quilla::insights {

struct DailySeries
{
    static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

    std::string name;           // as the user sees it: the configured name, UTF-8
    std::vector<double> values; // one per day of the SeriesSet; NaN when missing

    static bool Has(double v) { return !std::isnan(v); }

    struct Summary
    {
        int days = 0; // days with a value
        double mean = kMissing;
        double min = kMissing;
        double max = kMissing;
    };
    Summary Summarise() const;
    // True when every value present is the same (or there is none).
    bool Constant() const;
};

// The series of a diary over its days (days since 1970-01-01 of the local calendar); every
// series has `dayCount` values. The days run one by one from `firstDay`, except that a pause
// of more than kLongPause days between entries is shortened to kLongPause empty days: a
// damaged date in the year 9999 costs no memory, and still nothing pairs across the pause.
// `days` names the day of each position (empty: firstDay + position throughout).
struct SeriesSet
{
    static constexpr std::int64_t kLongPause = 31;

    std::int64_t firstDay = 0;
    std::size_t dayCount = 0;
    std::vector<std::int64_t> days;
    std::vector<DailySeries> series;

    std::int64_t DayAt(std::size_t position) const
    {
        return days.empty() ? firstDay + static_cast<std::int64_t>(position) : days[position];
    }
};

} // namespace quilla::insights
