#pragma once

// quillactl insights: the diary's daily series (name, days with a value, mean, lowest and
// highest) and what goes with what among them, in plain words or as JSON. Reads only entry
// records, the configuration and the medications, which the diary format keeps in the clear,
// so no password is asked.

#include "insights/DayRange.h"

#include <ostream>
#include <string>
#include <vector>

namespace quilla::ctl {

class InsightsCommand
{
public:
    struct Options
    {
        std::string diary;
        insights::DayRange range;
        bool json = false;
        bool help = false;
    };

    static const char* Usage();
    // Parses the arguments after "insights"; on failure `error` says why.
    static bool Parse(const std::vector<std::string>& args, Options& options, std::string& error);
    // "YYYY-MM-DD" as a day number (days since 1970-01-01); false for a date the calendar lacks.
    static bool ParseDate(const std::string& text, std::int64_t& day);

    // `args` start with "insights".
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace quilla::ctl
