#pragma once

// Whether a voice clip, once unmasked, is a whole RIFF WAVE file: the RIFF header, a format
// chunk and a data chunk, all inside the clip.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quilla::ctl {

class WaveProbe
{
public:
    // Reads up to `n` bytes of the unmasked clip at `offset`; false when the read fails.
    using Reader = std::function<bool(std::uint64_t offset, std::size_t n, std::string& out)>;
    static constexpr int kMaxChunks = 10000;

    // Empty when the clip of `size` bytes is sound; otherwise what is wrong with it.
    static std::string Check(std::uint64_t size, const Reader& read);
    static std::string Check(std::string_view clip);
};

} // namespace quilla::ctl
