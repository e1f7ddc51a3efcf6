#pragma once

// A finding in plain words: "Pain is higher on days after less sleep (ρ = −0.46, 112 days,
// lag 1 day)". The later series is the subject; "more" or "less" of the earlier one follows
// the sign of ρ.

#include "insights/CorrelationSearch.h"

#include <string>

namespace quilla::insights {

class FindingWords
{
public:
    static std::string Describe(const Finding& finding, const SeriesSet& set);
    // ρ with two decimals and a true minus sign: "0.46", "−0.46".
    static std::string Rho(double rho);
    // A series name inside a sentence: its first letter made small unless the name reads as
    // an abbreviation ("IBS", "OPL Morning").
    static std::string InSentence(const std::string& name);
};

} // namespace quilla::insights
