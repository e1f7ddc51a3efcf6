/*
 * Gives p values for correlations. CorrelationP turns ρ and n into a t statistic, TwoSidedP maps t
 * to its two-sided tail through the regularised incomplete beta, and RegularisedIncompleteBeta
 * evaluates that with the continued fraction in BetaFraction.
 */
#include "insights/StudentT.h"

#include <cmath>
#include <limits>

namespace quilla::insights {

namespace {

// The continued fraction of the incomplete beta (modified Lentz), good where
// x < (a + 1) / (a + b + 2); the other side is taken by symmetry.
double BetaFraction(double a, double b, double x)
{
    constexpr int kMaxIterations = 300;
    constexpr double kEpsilon = 1e-15;
    // kTiny replaces a denominator near zero, so the Lentz steps never divide by zero.
    constexpr double kTiny = 1e-300;
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - qab * x / qap;
    if (std::fabs(d) < kTiny) {
        d = kTiny;
    }
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= kMaxIterations; ++m) {
        const double m2 = 2.0 * m;
        // Each iteration applies the even term and then the odd term of the fraction, updating the
        // ratios d and c and multiplying them into h.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) {
            d = kTiny;
        }
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) {
            c = kTiny;
        }
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) {
            d = kTiny;
        }
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) {
            c = kTiny;
        }
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        // Stops once a step changes h by a factor within kEpsilon of 1. After kMaxIterations the
        // last h is returned as it is.
        if (std::fabs(delta - 1.0) < kEpsilon) {
            break;
        }
    }
    return h;
}

} // namespace

double StudentT::RegularisedIncompleteBeta(double a, double b, double x)
{
    // Written as negations, so NaN arguments, which fail every comparison, also return NaN.
    if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0) || !(x <= 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0 || x == 1.0) {
        return x;
    }
    // x^a (1-x)^b / (a B(a, b)), in logarithms so that long series do not overflow.
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // Below this point the fraction converges quickly. Above it, I_x(a, b) = 1 − I_{1−x}(b, a) is
    // used instead.
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return front * BetaFraction(a, b, x) / a;
    }
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

double StudentT::TwoSidedP(double t, double df)
{
    if (std::isnan(t) || !(df > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(t)) {
        return 0.0;
    }
    return RegularisedIncompleteBeta(df / 2.0, 0.5, df / (df + t * t));
}

double StudentT::CorrelationP(double rho, int n)
{
    if (n <= 2 || std::isnan(rho)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double r2 = rho * rho;
    // |ρ| = 1 would divide by zero in the t formula, so it returns p = 0 directly.
    if (r2 >= 1.0) {
        return 0.0;
    }
    const double df = n - 2.0;
    return TwoSidedP(rho * std::sqrt(df / (1.0 - r2)), df);
}

} // namespace quilla::insights
