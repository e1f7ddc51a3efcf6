// The numbers under the findings: ranks with ties, Spearman's ρ, Student's t tail and the
// Benjamini–Hochberg correction, against values worked out by hand or taken from t tables.

#include "insights/FalseDiscovery.h"
#include "insights/RankCorrelation.h"
#include "insights/StudentT.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quilla::insights;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RankCorrelation, TiesShareTheirAverageRank)
{
    const std::vector<double> ranks = RankCorrelation::AverageRanks({10, 20, 20, kNaN, 5, 20});
    const std::vector<double> expected = {2, 4, 4, kNaN, 1, 4};
    ASSERT_EQ(ranks.size(), expected.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(ranks[i])) << i;
        } else {
            EXPECT_DOUBLE_EQ(ranks[i], expected[i]) << i;
        }
    }
}

TEST(RankCorrelation, SpearmanMatchesHandComputedValues)
{
    struct Case
    {
        std::vector<double> a, b;
        double rho;
    };
    const Case cases[] = {
        // No ties: 1 - 6 Σd² / (n (n² - 1)) with Σd² = 4 (ranks 1 2 3 4 5 against 2 1 4 3 5).
        {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, 0.8},
        // Monotone but not linear: ranks agree exactly.
        {{1, 2, 3, 4, 5}, {1, 8, 27, 64, 125}, 1.0},
        {{1, 2, 3, 4, 5}, {50, 40, 30, 20, 10}, -1.0},
        // Ties: ranks a = 1 2.5 2.5 4, b = 1 2 3 4; Pearson of the ranks = 4.5 / sqrt(4.5 * 5).
        {{1, 2, 2, 3}, {10, 20, 30, 40}, 4.5 / std::sqrt(4.5 * 5.0)},
        // Ties on both sides: a ranks 1.5 1.5 3.5 3.5, b ranks 1 2.5 2.5 4: 3 / sqrt(4 * 4.5).
        {{0, 0, 1, 1}, {3, 5, 5, 9}, 3.0 / std::sqrt(4.0 * 4.5)},
        // Missing values drop the whole pair: (1,1) (3,2) (4,4) (2,3) remain, Σd² = 2, ρ = 0.8.
        {{1, kNaN, 3, 4, 2, 9}, {1, 7, 2, 4, 3, kNaN}, 0.8},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RankCorrelation::Spearman(c.a, c.b), c.rho, 1e-12);
    }
    EXPECT_TRUE(std::isnan(RankCorrelation::Spearman({1, 2, 3}, {4, 4, 4})));
}

TEST(StudentT, IncompleteBetaMatchesClosedForms)
{
    // I_x(1, 1) = x; for whole a and b, I_x(a, b) is a binomial tail: I_0.5(2, 3) = 11/16.
    EXPECT_NEAR(StudentT::RegularisedIncompleteBeta(1, 1, 0.3), 0.3, 1e-14);
    EXPECT_NEAR(StudentT::RegularisedIncompleteBeta(2, 3, 0.5), 11.0 / 16.0, 1e-14);
    // I_x(a, 1) = x^a, I_x(1, b) = 1 - (1 - x)^b.
    EXPECT_NEAR(StudentT::RegularisedIncompleteBeta(7.5, 1, 0.9), std::pow(0.9, 7.5), 1e-13);
    EXPECT_NEAR(StudentT::RegularisedIncompleteBeta(1, 40, 0.01), 1 - std::pow(0.99, 40), 1e-13);
    EXPECT_TRUE(std::isnan(StudentT::RegularisedIncompleteBeta(1, 1, 1.5)));
}

TEST(StudentT, TwoSidedTailMatchesTables)
{
    struct Case
    {
        double t, df, p;
    };
    // Critical values of the two-sided t test.
    const Case cases[] = {
        {12.706, 1, 0.05},  {4.303, 2, 0.05},     {2.228, 10, 0.05},
        {3.169, 10, 0.01},  {2.086, 20, 0.05},    {2.845, 20, 0.01},
        {1.984, 100, 0.05}, {3.300, 1000, 0.001}, {1.0, 1, 0.5}, // Cauchy: P(|T| > 1) = 1/2
        {0.0, 5, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StudentT::TwoSidedP(c.t, c.df), c.p, c.p * 2e-3) << c.t << " " << c.df;
        EXPECT_NEAR(StudentT::TwoSidedP(-c.t, c.df), c.p, c.p * 2e-3);
    }
    // Far out in the tail the value stays positive and tiny rather than 0 or negative.
    const double tiny = StudentT::TwoSidedP(40.0, 3000);
    EXPECT_GT(tiny, 0.0);
    EXPECT_LT(tiny, 1e-200);
}

TEST(StudentT, CorrelationPUsesTheTApproximation)
{
    // ρ = 0.5, n = 30: t = 0.5 sqrt(28 / 0.75) = 3.055 with 28 degrees of freedom, p ≈ 0.0049.
    EXPECT_NEAR(StudentT::CorrelationP(0.5, 30), 0.0048999, 2e-6);
    EXPECT_DOUBLE_EQ(StudentT::CorrelationP(-1.0, 20), 0.0);
    EXPECT_DOUBLE_EQ(StudentT::CorrelationP(0.0, 20), 1.0);
}

TEST(FalseDiscovery, QValuesStepDownFromTheLargestP)
{
    // Sorted p 0.01 0.02 0.03 0.04 0.5 with m = 5: m p / rank = 0.05 0.05 0.05 0.05 0.5.
    const std::vector<double> q = FalseDiscovery::QValues({0.04, 0.5, 0.01, 0.03, 0.02});
    const std::vector<double> expected = {0.05, 0.5, 0.05, 0.05, 0.05};
    for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_NEAR(q[i], expected[i], 1e-12) << i;
    }
    // Sorted 0.001 0.04 0.045 scale to 0.003 0.06 0.045; the minimum from above lowers 0.06.
    const std::vector<double> q2 = FalseDiscovery::QValues({0.045, 0.001, 0.04});
    EXPECT_NEAR(q2[0], 0.045, 1e-12);
    EXPECT_NEAR(q2[1], 0.003, 1e-12);
    EXPECT_NEAR(q2[2], 0.045, 1e-12);
    EXPECT_DOUBLE_EQ(FalseDiscovery::QValues({0.9, 0.95})[1], 0.95);
}

} // namespace
