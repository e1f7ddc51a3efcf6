/*
 * Summarises a series over its valued days only, skipping NaN, and checks whether all its valued
 * days share a single value.
 */
#include "insights/DailySeries.h"

#include <algorithm>

namespace quilla::insights {

DailySeries::Summary DailySeries::Summarise() const
{
    Summary s;
    double sum = 0.0;
    for (const double v : values) {
        if (!Has(v)) {
            continue;
        }
        sum += v;
        // The first valued day sets min and max, and later days narrow them.
        s.min = s.days == 0 ? v : std::min(s.min, v);
        s.max = s.days == 0 ? v : std::max(s.max, v);
        ++s.days;
    }
    if (s.days > 0) {
        s.mean = sum / s.days;
    }
    return s;
}

bool DailySeries::Constant() const
{
    // Has is passed as a plain predicate to find the first valued day.
    const auto first = std::find_if(values.begin(), values.end(), Has);
    return first == values.end() ||
           std::all_of(first, values.end(), [&](double v) { return !Has(v) || v == *first; });
}

} // namespace quilla::insights
