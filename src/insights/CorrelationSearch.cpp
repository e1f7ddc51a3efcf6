#include "insights/CorrelationSearch.h"

#include "insights/FalseDiscovery.h"
#include "insights/StudentT.h"

#include <algorithm>
#include <cmath>

namespace quilla::insights {

namespace {

// A series' days with a value, in the order of their values: sorted once, then the ranks over
// any subset of days come from one walk along it, with no sort per pairing.
struct Ordered
{
    const DailySeries* series = nullptr;
    std::vector<std::size_t> days;
};

Ordered Order(const DailySeries& s)
{
    Ordered o;
    o.series = &s;
    for (std::size_t d = 0; d < s.values.size(); ++d) {
        if (DailySeries::Has(s.values[d])) {
            o.days.push_back(d);
        }
    }
    std::stable_sort(o.days.begin(), o.days.end(),
                     [&](std::size_t x, std::size_t y) { return s.values[x] < s.values[y]; });
    return o;
}

// Average ranks of the series' values on the days where `included(day)` holds, written to
// ranks[slot(day)]. Returns false when they are all equal (nothing to rank).
template <typename Included, typename Slot>
bool RankSubset(const Ordered& o, Included included, Slot slot, std::vector<double>& ranks)
{
    const std::vector<double>& v = o.series->values;
    std::size_t rank = 0;
    std::size_t groups = 0;
    for (std::size_t start = 0; start < o.days.size();) {
        std::size_t end = start;
        std::size_t members = 0;
        while (end < o.days.size() && v[o.days[end]] == v[o.days[start]]) {
            members += included(o.days[end]) ? 1 : 0;
            ++end;
        }
        if (members > 0) {
            const double average =
                static_cast<double>(rank) + (static_cast<double>(members) + 1.0) / 2.0;
            for (std::size_t k = start; k < end; ++k) {
                if (included(o.days[k])) {
                    ranks[slot(o.days[k])] = average;
                }
            }
            rank += members;
            ++groups;
        }
        start = end;
    }
    return groups > 1;
}

class Tester
{
public:
    Tester(const SeriesSet& set, const CorrelationSearch::Options& options)
        : options_(options), paired_(set.dayCount), rankA_(set.dayCount), rankB_(set.dayCount)
    {
    }

    // a on day d against b on day d + lag.
    void Test(const Ordered& a, std::size_t ia, const Ordered& b, std::size_t ib, int lag,
              std::vector<Finding>& out)
    {
        const std::vector<double>& va = a.series->values;
        const std::vector<double>& vb = b.series->values;
        const auto shift = static_cast<std::size_t>(lag);
        const std::size_t days = va.size();
        if (days <= shift) {
            return;
        }
        int n = 0;
        for (std::size_t d = 0; d + shift < days; ++d) {
            paired_[d] = DailySeries::Has(va[d]) && DailySeries::Has(vb[d + shift]);
            n += paired_[d] ? 1 : 0;
        }
        for (std::size_t d = days - shift; d < days; ++d) {
            paired_[d] = false;
        }
        if (n < options_.minPairs) {
            return;
        }
        const bool variesA = RankSubset(
            a, [&](std::size_t d) { return static_cast<bool>(paired_[d]); },
            [](std::size_t d) { return d; }, rankA_);
        const bool variesB = RankSubset(
            b, [&](std::size_t e) { return e >= shift && static_cast<bool>(paired_[e - shift]); },
            [&](std::size_t e) { return e - shift; }, rankB_);
        if (!variesA || !variesB) {
            return;
        }
        // Both rank lists run over 1..n, so they share the mean (n + 1) / 2.
        const double mean = (n + 1.0) / 2.0;
        double sab = 0.0, saa = 0.0, sbb = 0.0;
        for (std::size_t d = 0; d + shift < days; ++d) {
            if (paired_[d]) {
                const double x = rankA_[d] - mean;
                const double y = rankB_[d] - mean;
                sab += x * y;
                saa += x * x;
                sbb += y * y;
            }
        }
        Finding f;
        f.a = ia;
        f.b = ib;
        f.lag = lag;
        f.n = n;
        f.rho = std::clamp(sab / std::sqrt(saa * sbb), -1.0, 1.0);
        f.p = StudentT::CorrelationP(f.rho, n);
        out.push_back(f);
    }

private:
    const CorrelationSearch::Options& options_;
    std::vector<char> paired_;
    std::vector<double> rankA_;
    std::vector<double> rankB_;
};

} // namespace

std::vector<Finding> CorrelationSearch::TestAll(const SeriesSet& set, const Options& options)
{
    std::vector<Ordered> usable;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < set.series.size(); ++i) {
        const DailySeries& s = set.series[i];
        if (s.values.size() != set.dayCount || s.Constant()) {
            continue;
        }
        Ordered o = Order(s);
        if (static_cast<int>(o.days.size()) >= options.minPairs) {
            usable.push_back(std::move(o));
            index.push_back(i);
        }
    }
    std::vector<Finding> tests;
    Tester tester(set, options);
    for (std::size_t x = 0; x < usable.size(); ++x) {
        for (std::size_t y = x + 1; y < usable.size(); ++y) {
            tester.Test(usable[x], index[x], usable[y], index[y], 0, tests);
            for (int lag = 1; lag <= options.maxLag; ++lag) {
                tester.Test(usable[x], index[x], usable[y], index[y], lag, tests);
                tester.Test(usable[y], index[y], usable[x], index[x], lag, tests);
            }
        }
    }
    std::vector<double> p;
    p.reserve(tests.size());
    for (const Finding& f : tests) {
        p.push_back(f.p);
    }
    const std::vector<double> q = FalseDiscovery::QValues(p);
    for (std::size_t k = 0; k < tests.size(); ++k) {
        tests[k].q = q[k];
    }
    return tests;
}

std::vector<Finding> CorrelationSearch::Significant(std::vector<Finding> tests, double alpha)
{
    tests.erase(std::remove_if(tests.begin(), tests.end(),
                               [&](const Finding& f) { return !(f.q < alpha); }),
                tests.end());
    std::stable_sort(tests.begin(), tests.end(), [](const Finding& x, const Finding& y) {
        if (x.q != y.q) {
            return x.q < y.q;
        }
        return std::fabs(x.rho) > std::fabs(y.rho);
    });
    return tests;
}

std::vector<Finding> CorrelationSearch::Find(const SeriesSet& set, const Options& options)
{
    return Significant(TestAll(set, options), options.alpha);
}

} // namespace quilla::insights
