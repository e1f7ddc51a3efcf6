#pragma once

// One thing found wrong in a diary, with where it lies.

#include <cstdint>
#include <optional>
#include <string>

namespace quilla::ctl {

struct Problem
{
    std::string place; // "entry 3", "reminders record 2"; empty for a whole file
    std::string file;  // the file as it lies beside the diary: "Travel/Travel.qlr"
    std::optional<std::uint64_t> offset; // byte offset in `file` where the damage starts
    std::string text;                    // what is wrong, in plain words

    // "entry 3 (Travel.qli, offset 840): version byte is 2, expected 1"
    std::string Describe() const
    {
        std::string where = file;
        if (offset) {
            where += ", offset " + std::to_string(*offset);
        }
        return (place.empty() ? where : place + " (" + where + ")") + ": " + text;
    }
};

} // namespace quilla::ctl
