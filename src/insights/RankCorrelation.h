#pragma once

// Spearman's rank correlation: Pearson's correlation of the ranks, tied values sharing the
// mean of the ranks they span.

#include <vector>

namespace quilla::insights {

class RankCorrelation
{
public:
    // Ranks from 1; ties get their average rank. NaN values keep NaN and are not ranked.
    static std::vector<double> AverageRanks(const std::vector<double>& values);
    // Over the positions where both hold a value. NaN when fewer than two such positions or
    // when either side is constant over them.
    static double Spearman(const std::vector<double>& a, const std::vector<double>& b);
    // Pearson's correlation of two equally long lists; NaN when either is constant.
    static double Pearson(const std::vector<double>& x, const std::vector<double>& y);
};

} // namespace quilla::insights
