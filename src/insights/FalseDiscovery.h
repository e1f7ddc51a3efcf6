#pragma once

// Benjamini–Hochberg: the q value of each of m tests, the smallest false discovery rate at
// which it would still count as a finding.

#include <vector>

namespace quilla::insights {

class FalseDiscovery
{
public:
    // q in the order of `p`; q_(i) = min over j >= i of m p_(j) / j, at most 1.
    static std::vector<double> QValues(const std::vector<double>& p);
};

} // namespace quilla::insights
