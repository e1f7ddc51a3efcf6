/*
 * Computes Spearman correlations between every usable pair of daily series at each lag. Each
 * usable series is sorted once into an Ordered: its valued days by value, with the end of each run
 * of ties. For each pairing and lag, Tester marks the paired days in a shared buffer and uses
 * RankSubset to get centred average ranks over just those days on both sides. It then takes their
 * normalised cross product as rho and gets p from StudentT. TestAll gathers every test and sets q
 * from FalseDiscovery over all their p, and Significant filters and orders them.
 */
#include "insights/CorrelationSearch.h"

#include "insights/FalseDiscovery.h"
#include "insights/StudentT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quilla::insights {

namespace {

// A series' days with a value, in the order of their values, with where each run of equal
// values ends: sorted once, then the ranks over any subset of days come from one walk along
// it, with no sort and no comparison of values per pairing.
struct Ordered
{
    std::vector<std::uint32_t> days;
    std::vector<std::uint32_t> tieEnd; // for each position, one past the last equal value
};

Ordered Order(const DailySeries& s)
{
    Ordered o;
    for (std::size_t d = 0; d < s.values.size(); ++d) {
        if (DailySeries::Has(s.values[d])) {
            o.days.push_back(static_cast<std::uint32_t>(d));
        }
    }
    // NaN days are left out before sorting, so < is a strict order. The stable sort keeps equal
    // values in day order.
    std::stable_sort(o.days.begin(), o.days.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return s.values[x] < s.values[y]; });
    o.tieEnd.resize(o.days.size());
    // Built backwards so that a tie run's end spreads to every member; for example, values 1,2,2,5
    // give tieEnd 1,3,3,4.
    for (std::size_t k = o.days.size(); k-- > 0;) {
        const bool tiedWithNext =
            k + 1 < o.days.size() && s.values[o.days[k]] == s.values[o.days[k + 1]];
        o.tieEnd[k] = tiedWithNext ? o.tieEnd[k + 1] : static_cast<std::uint32_t>(k + 1);
    }
    return o;
}

// Average ranks, less their mean (n + 1) / 2, of the days d + shift of `o` for which
// paired[d] holds, written to centred[d]. Returns the sum of their squares: 0 when they are
// all equal (nothing to rank).
double RankSubset(const Ordered& o, std::size_t shift, const std::vector<char>& paired, int n,
                  std::vector<double>& centred)
{
    // Example: with n = 10 the mean is 5.5. A tie run with 2 paired members and 4 ranks before it
    // has average 4 + 1.5 - 5.5 = 0, the mean of ranks 5 and 6 minus 5.5.
    const double mean = (n + 1.0) / 2.0;
    double squares = 0.0;
    std::size_t rank = 0;
    const std::size_t size = o.days.size();
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = o.tieEnd[start];
        std::size_t members = 0;
        for (std::size_t k = start; k < end; ++k) {
            const std::size_t e = o.days[k];
            // Days before shift have no partner day e - shift, so they never count.
            members += e >= shift && paired[e - shift] ? 1 : 0;
        }
        if (members > 0) {
            const double average =
                static_cast<double>(rank) + (static_cast<double>(members) + 1.0) / 2.0 - mean;
            for (std::size_t k = start; k < end; ++k) {
                const std::size_t e = o.days[k];
                if (e >= shift && paired[e - shift]) {
                    centred[e - shift] = average;
                }
            }
            squares += static_cast<double>(members) * average * average;
            // rank counts only paired days, so the ranks run from 1 to n over the subset.
            rank += members;
        }
        start = end;
    }
    return squares;
}

class Tester
{
public:
    // Only a reference to options is kept, so options must outlive the Tester. The buffers are
    // sized to dayCount and reused across every Test call.
    Tester(const SeriesSet& set, const CorrelationSearch::Options& options)
        : options_(options), paired_(set.dayCount), rankA_(set.dayCount), rankB_(set.dayCount)
    {
    }

    // a on day d against b on day d + lag.
    void Test(const DailySeries& sa, const Ordered& a, std::size_t ia, const DailySeries& sb,
              const Ordered& b, std::size_t ib, int lag, std::vector<Finding>& out)
    {
        const std::vector<double>& va = sa.values;
        const std::vector<double>& vb = sb.values;
        const auto shift = static_cast<std::size_t>(lag);
        const std::size_t days = va.size();
        // With no day d for which d + lag is still inside the series, there is nothing to pair.
        if (days <= shift) {
            return;
        }
        const std::size_t span = days - shift;
        int n = 0;
        for (std::size_t d = 0; d < span; ++d) {
            const bool both = DailySeries::Has(va[d]) && DailySeries::Has(vb[d + shift]);
            paired_[d] = both ? 1 : 0;
            n += both ? 1 : 0;
        }
        // RankSubset reads paired_ up to dayCount. Marks left in the tail by an earlier test with
        // a smaller lag would otherwise count as paired days.
        std::fill(paired_.begin() + static_cast<std::ptrdiff_t>(span), paired_.end(), 0);
        if (n < options_.minPairs) {
            return;
        }
        const double saa = RankSubset(a, 0, paired_, n, rankA_);
        const double sbb = RankSubset(b, shift, paired_, n, rankB_);
        // A zero sum of squares means one side is constant over the paired days; such a pairing is
        // not a test and does not enter the correction.
        if (saa <= 0.0 || sbb <= 0.0) {
            return;
        }
        double sab = 0.0;
        for (std::size_t d = 0; d < span; ++d) {
            if (paired_[d]) {
                sab += rankA_[d] * rankB_[d];
            }
        }
        Finding f;
        f.a = ia;
        f.b = ib;
        f.lag = lag;
        f.n = n;
        // Centred ranks make this the Pearson correlation of ranks, which is Spearman's rho. The
        // clamp absorbs rounding just past ±1.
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
        // A series whose length differs from dayCount, or which is constant, is never tested.
        if (s.values.size() != set.dayCount || s.Constant()) {
            continue;
        }
        Ordered o = Order(s);
        // A series with fewer valued days than minPairs can never reach minPairs paired days.
        if (static_cast<int>(o.days.size()) >= options.minPairs) {
            usable.push_back(std::move(o));
            index.push_back(i);
        }
    }
    std::vector<Finding> tests;
    Tester tester(set, options);
    for (std::size_t x = 0; x < usable.size(); ++x) {
        const DailySeries& sx = set.series[index[x]];
        for (std::size_t y = x + 1; y < usable.size(); ++y) {
            const DailySeries& sy = set.series[index[y]];
            // Lag 0 runs once per unordered pair and every later lag runs in both directions, so
            // maxLag 3 gives up to 7 tests per pair.
            tester.Test(sx, usable[x], index[x], sy, usable[y], index[y], 0, tests);
            for (int lag = 1; lag <= options.maxLag; ++lag) {
                tester.Test(sx, usable[x], index[x], sy, usable[y], index[y], lag, tests);
                tester.Test(sy, usable[y], index[y], sx, usable[x], index[x], lag, tests);
            }
        }
    }
    std::vector<double> p;
    p.reserve(tests.size());
    for (const Finding& f : tests) {
        p.push_back(f.p);
    }
    // q[k] belongs to tests[k], matched by position.
    const std::vector<double> q = FalseDiscovery::QValues(p);
    for (std::size_t k = 0; k < tests.size(); ++k) {
        tests[k].q = q[k];
    }
    return tests;
}

std::vector<Finding> CorrelationSearch::Significant(std::vector<Finding> tests, double alpha)
{
    // !(q < alpha) also drops a NaN q.
    tests.erase(std::remove_if(tests.begin(), tests.end(),
                               [&](const Finding& f) { return !(f.q < alpha); }),
                tests.end());
    // Equal q puts the larger |rho| first; the stable sort keeps test order for full ties.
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
