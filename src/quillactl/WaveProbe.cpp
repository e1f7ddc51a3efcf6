#include "WaveProbe.h"

#include <cstdint>

namespace quilla::ctl {

namespace {

std::uint32_t U32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return v;
}

// A chunk identifier fit for a message: unprintable bytes become '?'.
std::string Printable(std::string_view id)
{
    std::string out(id);
    for (char& c : out) {
        if (c < 0x20 || c > 0x7E) {
            c = '?';
        }
    }
    return out;
}

} // namespace

std::string WaveProbe::Check(std::string_view clip)
{
    if (clip.size() < 12) {
        return "is " + std::to_string(clip.size()) + " bytes long, too short for a RIFF WAVE file";
    }
    if (clip.substr(0, 4) != "RIFF") {
        return "does not start with a RIFF header";
    }
    if (clip.substr(8, 4) != "WAVE") {
        return "is a RIFF file but not a WAVE file";
    }
    const std::uint64_t riffEnd = std::uint64_t{U32At(clip, 4)} + 8;
    if (riffEnd > clip.size()) {
        return "announces " + std::to_string(riffEnd) + " bytes but holds " +
               std::to_string(clip.size());
    }
    bool format = false;
    bool data = false;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::string_view id = clip.substr(static_cast<std::size_t>(at), 4);
        const std::uint64_t size = U32At(clip, static_cast<std::size_t>(at) + 4);
        if (at + 8 + size > riffEnd) {
            return "has a \"" + Printable(id) + "\" chunk that runs past the end of the clip";
        }
        if (id == "fmt ") {
            if (size < 16) {
                return "has a format chunk of only " + std::to_string(size) + " bytes";
            }
            format = true;
        } else if (id == "data") {
            data = true;
        }
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    if (!format) {
        return "has no format chunk";
    }
    if (!data) {
        return "has no data chunk";
    }
    return {};
}

} // namespace quilla::ctl
