#pragma once

// Reads the layout of a RIFF WAVE file without decoding it: the format description and where
// the samples lie. The voice codec uses it to tell a broken recording from an unsupported one
// before decoding, and tools use it to check that a stored clip is a complete GSM 6.10 WAVE.

#include <cstdint>
#include <span>
#include <string>

namespace quilla::storage {

enum class WavHeaderStatus {
    Ok,
    CannotOpen,    // the file is missing or unreadable
    NotRiffWave,   // the first twelve bytes are not "RIFF" <size> "WAVE"
    BrokenChunks,  // a chunk header is cut off, or the format chunk is too short or cut off
    NoFormatChunk, // no "fmt " chunk before the "data" chunk
    NoDataChunk,   // the chunks end without a "data" chunk
};

struct WavHeader
{
    // From the "fmt " chunk (a waveform format description).
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;       // bytes of format-specific data after the 18-byte part
    std::uint16_t samplesPerBlock = 0; // the first extra word (GSM 6.10 and ADPCM formats)
    std::uint16_t subFormatTag = 0;    // the real encoding of a WAVE_FORMAT_EXTENSIBLE (0xFFFE)
    std::uint32_t formatChunkSize = 0;

    // From a "fact" chunk before the data, when there is one.
    bool hasFact = false;
    std::uint32_t factSamples = 0;

    // The "data" chunk: offset of its first sample byte, its declared size, and how many of
    // those bytes the file really holds (less when the file was cut short).
    std::uint64_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint64_t dataAvailable = 0;

    std::uint64_t fileSize = 0;
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatGsm610 = 49;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
inline constexpr std::uint16_t kGsm610BlockAlign = 65;
inline constexpr std::uint16_t kGsm610SamplesPerBlock = 320;

// Walks the chunks of the RIFF WAVE file at `path` (or held in `bytes`) up to its "data" chunk.
// Chunks of any other kind (LIST, JUNK, fact, ...) before the data are skipped, with their pad
// byte when their size is odd. `header` is filled as far as the walk got.
WavHeaderStatus InspectWavFile(const std::string& path, WavHeader& header);
WavHeaderStatus InspectWavBytes(std::span<const std::uint8_t> bytes, WavHeader& header);

// True for a complete mono 8000 Hz GSM 6.10 WAVE: format tag 49, block align 65, 320 samples per
// block, a data chunk that the file holds entirely and that is a whole number of blocks.
bool IsGsmWav(const WavHeader& header);
bool IsGsmWav(const std::string& path);

// A short English description of a status, for tools that print a check's result.
const char* WavHeaderStatusText(WavHeaderStatus status);

} // namespace quilla::storage
