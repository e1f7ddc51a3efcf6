#pragma once

// Builders of WAVE fixtures (byte by byte, to show a layout, or through libsndfile, for
// encodings) and measures of a decoded signal.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace voicetest {

using Bytes = std::vector<std::uint8_t>;

struct Chunk
{
    std::string id; // four characters
    Bytes body;
};

// "RIFF" <size> "WAVE" followed by the chunks, each padded to an even length.
Bytes RiffWave(const std::vector<Chunk>& chunks);
// A 16-byte format chunk.
Chunk FormatChunk(int channels, int rate, int bits, std::uint16_t tag = 1);
Chunk DataChunk(Bytes samples);
// Unsigned 8-bit mono samples of a sine.
Bytes SineU8(int rate, double frequency, double seconds, double amplitude);
std::vector<float> Sine(int rate, double frequency, double seconds, double amplitude);

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// Writes interleaved samples with libsndfile; `format` is an SF_FORMAT_* combination.
void WriteSound(const std::string& path, int format, int rate, int channels,
                const std::vector<float>& interleaved);

struct Decoded
{
    bool ok = false;
    int format = 0;
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
};
Decoded Decode(const std::string& path);

// Amplitude of the sinusoid at `frequency` in `samples`, ignoring `skip` samples at each end.
double ToneAmplitude(std::span<const float> samples, int rate, double frequency, std::size_t skip);
// Ratio in dB of that sinusoid's power to the power of everything else.
double ToneSnrDb(std::span<const float> samples, int rate, double frequency, std::size_t skip);

} // namespace voicetest
