#pragma once

// quillactl due: the reminders due within a look-ahead window, in the order the program's
// due list has them, with whether the alarm would ring at the given minute. Reads only the
// reminder table, which the diary format does not protect, so no password is asked.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quilla::ctl {

class DueCommand
{
public:
    struct Options
    {
        std::string diary;
        int days = -1;       // -1: from Quilla's settings, else 1
        std::int64_t at = 0; // the present moment, seconds since 1970 UTC
        bool hasAt = false;
        bool json = false;
        bool help = false;
    };

    static const char* Usage();
    // Parses the arguments after "due"; on failure `error` says why.
    static bool Parse(const std::vector<std::string>& args, Options& options, std::string& error);
    // "YYYY-MM-DDTHH:MM" as local time; false for a date or time the local calendar lacks.
    static bool ParseLocalMinute(const std::string& text, std::int64_t& seconds);

    // `args` start with "due".
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace quilla::ctl
