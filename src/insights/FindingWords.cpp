/*
 * Builds a finding's sentence. Describe makes the later series (b) the subject, lowers the earlier
 * series' name with InSentence and formats ρ with Rho; the sign of ρ picks "more" or "less", and a
 * ρ of exactly 0 reads "more".
 */
#include "insights/FindingWords.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace quilla::insights {

std::string FindingWords::Rho(double rho)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(rho));
    // A ρ that rounds to 0.00 shows no sign.
    const bool negative = rho < 0.0 && std::string(text) != "0.00";
    return (negative ? "\u2212" : "") + std::string(text);
}

std::string FindingWords::InSentence(const std::string& name)
{
    // Only a capital followed by a non-capital is lowered: "Pain" becomes "pain" and "IBS" stays.
    // A one-letter name is kept as it is.
    if (name.size() >= 2 && std::isupper(static_cast<unsigned char>(name[0])) &&
        !std::isupper(static_cast<unsigned char>(name[1]))) {
        std::string lowered = name;
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        return lowered;
    }
    return name;
}

std::string FindingWords::Describe(const Finding& f, const SeriesSet& set)
{
    const std::string& later = set.series.at(f.b).name;
    const std::string earlier = InSentence(set.series.at(f.a).name);
    const std::string amount = f.rho >= 0.0 ? "more " : "less ";
    std::string when;
    std::string lag;
    if (f.lag == 0) {
        when = "on the same days as ";
        lag = "same day";
    } else if (f.lag == 1) {
        when = "on days after ";
        lag = "lag 1 day";
    } else {
        when = std::to_string(f.lag) + " days after ";
        lag = "lag " + std::to_string(f.lag) + " days";
    }
    return later + " is higher " + when + amount + earlier + " (\u03c1 = " + Rho(f.rho) + ", " +
           std::to_string(f.n) + " days, " + lag + ")";
}

} // namespace quilla::insights
