#pragma once

// What goes with what: Spearman's rank correlation of every pair of series at lags 0 to 3
// days (series b on day d + lag against series a on day d), its two-sided p by the t
// approximation, and Benjamini–Hochberg q over all the tests made. Lag 0 tests each unordered
// pair once; later lags test both directions. A series with too few days or a single value is
// left out, and so is a pairing with too few paired days or a side constant over them: such
// pairings are not tests and do not count towards the correction.

#include "insights/DailySeries.h"

#include <vector>

namespace quilla::insights {

struct Finding
{
    std::size_t a = 0; // the earlier series (day d), index into the SeriesSet
    std::size_t b = 0; // the later series (day d + lag)
    int lag = 0;
    double rho = 0.0;
    int n = 0; // paired days
    double p = 1.0;
    double q = 1.0;
};

class CorrelationSearch
{
public:
    struct Options
    {
        int maxLag = 3;
        int minPairs = 14;
        double alpha = 0.05; // a finding needs q below this
    };

    // Every test made, each with its q.
    static std::vector<Finding> TestAll(const SeriesSet& set, const Options& options);
    // The findings among `tests`: q < alpha, by q and then by the strength |rho|.
    static std::vector<Finding> Significant(std::vector<Finding> tests, double alpha);
    // Both in one.
    static std::vector<Finding> Find(const SeriesSet& set, const Options& options);
};

} // namespace quilla::insights
