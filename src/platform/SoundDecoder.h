#pragma once

// Reads a sound file (PCM or GSM 6.10 WAV, and whatever else libsndfile reads) into 16-bit
// samples that any audio output can play.

#include <QString>
#include <cstdint>
#include <vector>

namespace quilla::platform {

struct DecodedSound
{
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved

    std::int64_t Frames() const
    {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    std::int64_t DurationMs() const { return sampleRate > 0 ? Frames() * 1000 / sampleRate : 0; }
};

class SoundDecoder
{
public:
    // Longest sound accepted, in samples (about 25 minutes of 44.1 kHz stereo).
    static constexpr std::int64_t kMaxSamples = std::int64_t{128} * 1024 * 1024;

    // False with the reason ("No such file or directory", "File contains data in an unknown
    // format.") when the file cannot be read.
    static bool Decode(const QString& path, DecodedSound& sound, QString& reason);
};

} // namespace quilla::platform
