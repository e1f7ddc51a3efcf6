/*
 * Computes Spearman's correlation. Spearman drops the positions where either side is NaN, ranks
 * each side with AverageRanks, and hands both rank lists to Pearson, which returns NaN for fewer
 * than two pairs or a constant side.
 */
#include "insights/RankCorrelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quilla::insights {

std::vector<double> RankCorrelation::AverageRanks(const std::vector<double>& values)
{
    std::vector<double> ranks(values.size(), std::numeric_limits<double>::quiet_NaN());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isnan(values[i])) {
            order.push_back(i);
        }
    }
    // Only non-NaN indices are sorted, because NaN compares false with everything and would break
    // the strict ordering that std::sort needs.
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return values[x] < values[y]; });
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && values[order[end]] == values[order[start]]) {
            ++end;
        }
        // Positions start..end-1 hold ranks start+1..end: their mean.
        const double rank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2.0;
        for (std::size_t k = start; k < end; ++k) {
            ranks[order[k]] = rank;
        }
        start = end;
    }
    return ranks;
}

double RankCorrelation::Pearson(const std::vector<double>& x, const std::vector<double>& y)
{
    // Only the first n values of each list are used when the lengths differ.
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double mx =
        std::accumulate(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), 0.0) / n;
    const double my =
        std::accumulate(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n), 0.0) / n;
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A constant side has zero spread. The clamp keeps rounding from pushing the ratio past ±1.
    if (sxx <= 0.0 || syy <= 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::clamp(sxy / std::sqrt(sxx * syy), -1.0, 1.0);
}

double RankCorrelation::Spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> x, y;
    // Pairs stay aligned: both values at a position are kept or dropped together, so the ranks of
    // x and y refer to the same days.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (!std::isnan(a[i]) && !std::isnan(b[i])) {
            x.push_back(a[i]);
            y.push_back(b[i]);
        }
    }
    return Pearson(AverageRanks(x), AverageRanks(y));
}

} // namespace quilla::insights
