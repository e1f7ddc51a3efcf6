#pragma once

// The seventeen basic parameters of an entry under the names the entry editor gives them,
// in the order of the graph settings.

#include <array>
#include <string_view>

namespace quilla::ctl {

inline constexpr std::array<std::string_view, 17> kParameterNames = {
    "mood",   "scale5", "scale3",   "scale4",   "checkMark1", "checkMark2",
    "float1", "float2", "integer1", "integer2", "weather",    "spin1",
    "spin2",  "spin3",  "combo1",   "combo2",   "combo3"};

} // namespace quilla::ctl
