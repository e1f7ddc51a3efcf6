// What goes with what, on synthetic series whose answer is known: a lagged dependence is found
// with its lag and sign, independent noise almost never yields a finding, and constant or
// sparse series are not tested at all.

#include "insights/CorrelationSearch.h"

#include "insights/FindingWords.h"
#include "insights/RankCorrelation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace quilla::insights;

namespace {

DailySeries Series(std::string name, std::vector<double> values)
{
    return DailySeries{std::move(name), std::move(values)};
}

SeriesSet Set(std::vector<DailySeries> series)
{
    SeriesSet set;
    set.firstDay = 19000;
    set.dayCount = series.empty() ? 0 : series.front().values.size();
    set.series = std::move(series);
    return set;
}

// Daily sleep hours, and pain that rises the day after short sleep.
SeriesSet SleepAndPain(std::uint32_t generator, int days, double noise)
{
    std::mt19937 rng(generator);
    std::normal_distribution<double> sleep(7.0, 1.2);
    std::normal_distribution<double> jitter(0.0, noise);
    std::vector<double> s(static_cast<std::size_t>(days)), p(static_cast<std::size_t>(days));
    for (std::size_t d = 0; d < s.size(); ++d) {
        s[d] = std::round(sleep(rng) * 2.0) / 2.0; // half hours: many ties
        p[d] = d == 0 ? 5.0 : std::round(std::clamp(12.0 - s[d - 1] + jitter(rng), 1.0, 10.0));
    }
    return Set({Series("Sleep", s), Series("Pain", p)});
}

TEST(CorrelationSearch, LaggedDependenceIsFoundWithItsLagAndSign)
{
    const SeriesSet set = SleepAndPain(7, 120, 1.0);
    const std::vector<Finding> found = CorrelationSearch::Find(set, {});
    ASSERT_FALSE(found.empty());
    const Finding& top = found.front();
    EXPECT_EQ(set.series[top.a].name, "Sleep");
    EXPECT_EQ(set.series[top.b].name, "Pain");
    EXPECT_EQ(top.lag, 1);
    EXPECT_LT(top.rho, -0.5);
    EXPECT_EQ(top.n, 119);
    EXPECT_LT(top.q, 0.05);
    // Findings come strongest first.
    for (std::size_t k = 1; k < found.size(); ++k) {
        EXPECT_LE(found[k - 1].q, found[k].q);
    }
    const std::string words = FindingWords::Describe(top, set);
    EXPECT_EQ(words.rfind("Pain is higher on days after less sleep (\u03c1 = \u2212", 0), 0U)
        << words;
    EXPECT_NE(words.find(", 119 days, lag 1 day)"), std::string::npos) << words;
}

TEST(CorrelationSearch, FastRanksAgreeWithPlainSpearmanOnLaggedPairs)
{
    // Gaps and ties on both sides: each test's ρ must be the plain ρ of its paired days.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> value(0, 4);
    std::bernoulli_distribution gap(0.2);
    std::vector<DailySeries> series;
    for (const char* name : {"A", "B", "C"}) {
        std::vector<double> v(60);
        for (double& x : v) {
            x = gap(rng) ? DailySeries::kMissing : value(rng);
        }
        series.push_back(Series(name, v));
    }
    const SeriesSet set = Set(series);
    const std::vector<Finding> tests = CorrelationSearch::TestAll(set, {});
    ASSERT_EQ(tests.size(), 3U * 7U);
    for (const Finding& f : tests) {
        const auto& a = set.series[f.a].values;
        const auto& b = set.series[f.b].values;
        std::vector<double> early(a.begin(), a.end() - f.lag), late(b.begin() + f.lag, b.end());
        EXPECT_NEAR(f.rho, RankCorrelation::Spearman(early, late), 1e-12)
            << f.a << "→" << f.b << " lag " << f.lag;
    }
}

TEST(CorrelationSearch, IndependentNoiseRarelyYieldsAFinding)
{
    // Six unrelated series over half a year: 15 pairs x 7 lags = 105 tests per run. Without
    // the correction about five tests of every run would pass p < 0.05. With it, a run shows
    // a finding with a chance of about 5 % (the false discovery rate when nothing is there);
    // the first 100 runs are the figure asked for, all 1000 pin the rate down.
    constexpr int kRuns = 1000;
    int runsWithFindings = 0;
    int inFirstHundred = 0;
    std::size_t tests = 0;
    std::size_t nominal = 0;
    for (std::uint32_t run = 0; run < kRuns; ++run) {
        std::mt19937 rng(1000 + run);
        std::normal_distribution<double> noise(0.0, 1.0);
        std::vector<DailySeries> series;
        for (int k = 0; k < 6; ++k) {
            std::vector<double> v(180);
            for (double& x : v) {
                x = std::round(noise(rng) * 2.0); // whole numbers: ties, as diaries have
            }
            series.push_back(Series("S" + std::to_string(k), v));
        }
        const std::vector<Finding> all = CorrelationSearch::TestAll(Set(series), {});
        tests += all.size();
        nominal += static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [](const Finding& f) { return f.p < 0.05; }));
        const bool found = !CorrelationSearch::Significant(all, 0.05).empty();
        runsWithFindings += found ? 1 : 0;
        inFirstHundred += found && run < 100 ? 1 : 0;
    }
    EXPECT_LE(inFirstHundred, 5);
    EXPECT_LE(runsWithFindings, kRuns * 65 / 1000);
    // The p values themselves are calibrated: 5 % of tests fall below 0.05.
    const double rate = static_cast<double>(nominal) / static_cast<double>(tests);
    EXPECT_NEAR(rate, 0.05, 0.004);
}

TEST(CorrelationSearch, ConstantAndSparseSeriesAreNotTested)
{
    // Sleep and pain on the first 30 of 60 days.
    SeriesSet set = SleepAndPain(3, 60, 1.0);
    for (std::size_t d = 30; d < 60; ++d) {
        set.series[0].values[d] = DailySeries::kMissing;
        set.series[1].values[d] = DailySeries::kMissing;
    }
    std::vector<double> constant(60, 4.0);
    constant[10] = DailySeries::kMissing;
    set.series.push_back(Series("Constant", constant));
    std::vector<double> sparse(60, DailySeries::kMissing); // 13 days: too few
    for (int d = 0; d < 13; ++d) {
        sparse[static_cast<std::size_t>(d * 4)] = d % 3;
    }
    set.series.push_back(Series("Sparse", sparse));
    // Varies, but only from day 36 on, where sleep and pain have no partner at any lag.
    std::vector<double> half(60);
    for (std::size_t d = 0; d < 60; ++d) {
        half[d] = d < 36 ? 1.0 : static_cast<double>(d);
    }
    set.series.push_back(Series("Half", half));

    const std::vector<Finding> tests = CorrelationSearch::TestAll(set, {});
    for (const Finding& f : tests) {
        const std::string a = set.series[f.a].name, b = set.series[f.b].name;
        EXPECT_TRUE(a != "Constant" && b != "Constant" && a != "Sparse" && b != "Sparse")
            << a << " " << b;
        EXPECT_TRUE(a != "Half" && b != "Half") << a << " " << b << " lag " << f.lag;
        EXPECT_GE(f.n, 14);
    }
    // Sleep and pain alone: one lag-0 test and both directions at lags 1 to 3.
    EXPECT_EQ(tests.size(), 7U);
}

TEST(FindingWords, SaysDirectionAndLagPlainly)
{
    const SeriesSet set = Set({Series("Sleep", {}), Series("Pain", {}), Series("IBS", {})});
    struct Case
    {
        Finding f;
        const char* words;
    };
    const Case cases[] = {
        {{0, 1, 1, -0.456, 112, 0, 0},
         "Pain is higher on days after less sleep (\u03c1 = \u22120.46, 112 days, lag 1 day)"},
        {{0, 1, 0, 0.31, 40, 0, 0},
         "Pain is higher on the same days as more sleep (\u03c1 = 0.31, 40 days, same day)"},
        {{2, 0, 3, 0.5, 20, 0, 0},
         "Sleep is higher 3 days after more IBS (\u03c1 = 0.50, 20 days, lag 3 days)"},
        {{1, 2, 2, -0.004, 900, 0, 0},
         "IBS is higher 2 days after less pain (\u03c1 = 0.00, 900 days, lag 2 days)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindingWords::Describe(c.f, set), c.words);
    }
}

} // namespace
