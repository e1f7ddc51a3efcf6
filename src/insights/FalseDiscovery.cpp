/*
 * Computes Benjamini–Hochberg q values by sorting the test indices by p, then walking from the
 * largest p down while keeping a running minimum of the scaled p, starting at 1.
 */
#include "insights/FalseDiscovery.h"

#include <algorithm>
#include <numeric>

namespace quilla::insights {

std::vector<double> FalseDiscovery::QValues(const std::vector<double>& p)
{
    const std::size_t m = p.size();
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return p[x] < p[y]; });
    std::vector<double> q(m, 1.0);
    double running = 1.0;
    // Example: for p = {0.01, 0.04, 0.03}, index 1 gets 0.04·3/3 = 0.04, index 2 gets 0.03·3/2 =
    // 0.045 capped to 0.04, and index 0 gets 0.01·3/1 = 0.03.
    for (std::size_t k = m; k-- > 0;) {
        const double scaled = p[order[k]] * static_cast<double>(m) / static_cast<double>(k + 1);
        running = std::min(running, scaled);
        q[order[k]] = running;
    }
    return q;
}

} // namespace quilla::insights
