/*
 * Checks that a clip is a complete RIFF WAVE file by reading only its 12-byte header and then each
 * chunk header through a caller-supplied reader, so the clip need not be in memory. The string
 * overload wraps the clip in a reader over a string_view. The result is empty when the clip is
 * sound, otherwise a phrase naming the first problem found.
 */
#include "quillactl/WaveProbe.h"

#include <cstdint>

namespace quilla::ctl {

namespace {

// Little-endian; each byte goes through unsigned char first so a byte above 0x7F does not
// sign-extend.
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
    return Check(clip.size(), [clip](std::uint64_t offset, std::size_t n, std::string& out) {
        out.assign(clip.substr(static_cast<std::size_t>(offset), n));
        return true;
    });
}

std::string WaveProbe::Check(std::uint64_t size, const Reader& read)
{
    std::string header;
    if (size < 12) {
        return "is " + std::to_string(size) + " bytes long, too short for a RIFF WAVE file";
    }
    if (!read(0, 12, header) || header.size() < 12) {
        return "cannot be read";
    }
    if (header.substr(0, 4) != "RIFF") {
        return "does not start with a RIFF header";
    }
    if (header.substr(8, 4) != "WAVE") {
        return "is a RIFF file but not a WAVE file";
    }
    // The RIFF size counts from byte 8, so 8 is added: a size field of 36 means the clip ends at
    // byte 44.
    const std::uint64_t riffEnd = std::uint64_t{U32At(header, 4)} + 8;
    if (riffEnd > size) {
        return "announces " + std::to_string(riffEnd) + " bytes but holds " + std::to_string(size);
    }
    bool format = false;
    bool data = false;
    std::uint64_t at = 12;
    // Only chunk headers are read, so a long clip costs a few small reads.
    for (int chunks = 0; at + 8 <= riffEnd && !(format && data); ++chunks) {
        if (chunks == kMaxChunks) {
            return "has more than " + std::to_string(kMaxChunks) + " chunks before its data";
        }
        std::string chunk;
        if (!read(at, 8, chunk) || chunk.size() < 8) {
            return "cannot be read";
        }
        const std::string id = chunk.substr(0, 4);
        const std::uint64_t length = U32At(chunk, 4);
        // Summed in 64 bits, so a length near 4 GiB cannot wrap around.
        if (at + 8 + length > riffEnd) {
            return "has a \"" + Printable(id) + "\" chunk that runs past the end of the clip";
        }
        if (id == "fmt ") {
            if (length < 16) {
                return "has a format chunk of only " + std::to_string(length) + " bytes";
            }
            format = true;
        } else if (id == "data") {
            data = true;
        }
        // A 3-byte chunk at 12 moves the walk to 12 + 8 + 3 + 1 = 24.
        at += 8 + length + (length & 1); // chunks are padded to an even length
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
