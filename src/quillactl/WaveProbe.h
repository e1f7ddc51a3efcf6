#pragma once

// Whether a voice clip, once unmasked, is a whole RIFF WAVE file: the RIFF header, a format
// chunk and a data chunk, all inside the clip.

#include <string>
#include <string_view>

namespace quilla::ctl {

class WaveProbe
{
public:
    // Empty when the clip is sound; otherwise what is wrong with it.
    static std::string Check(std::string_view clip);
};

} // namespace quilla::ctl
