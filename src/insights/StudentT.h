#pragma once

// Significance of a rank correlation by the t approximation: Student's t distribution through
// the regularised incomplete beta function, computed here (a few dozen lines do not justify a
// numerics library).

namespace quilla::insights {

class StudentT
{
public:
    // I_x(a, b) for a, b > 0 and 0 <= x <= 1; NaN outside that domain.
    static double RegularisedIncompleteBeta(double a, double b, double x);
    // P(|T| >= |t|) for Student's t with `df` > 0 degrees of freedom.
    static double TwoSidedP(double t, double df);
    // Two-sided p of a rank correlation `rho` over `n` > 2 pairs: t = rho * sqrt((n-2)/(1-rho^2))
    // with n - 2 degrees of freedom. A perfect correlation gives 0.
    static double CorrelationP(double rho, int n);
};

} // namespace quilla::insights
