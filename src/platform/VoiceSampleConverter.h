#pragma once

// Turns what an audio input delivers (any rate, any channel count, 8-bit unsigned, 16 or
// 32-bit signed or float samples) into the format voice recordings are kept in: 8-bit unsigned
// mono at 11025 samples per second. Channels are averaged and the rate is converted by a
// band-limited resampler. Data may arrive in pieces of any size, even cut inside a frame.
//
// It also measures the level of each piece (peak and RMS, 0..1) for a recording meter.

#include <QAudioFormat>
#include <QByteArray>
#include <memory>
#include <vector>

namespace quilla::storage {
class VoiceResampler;
}

namespace quilla::platform {

class VoiceSampleConverter
{
public:
    static constexpr int kRate = 11025;

    explicit VoiceSampleConverter(const QAudioFormat& from);
    ~VoiceSampleConverter();
    VoiceSampleConverter(const VoiceSampleConverter&) = delete;
    VoiceSampleConverter& operator=(const VoiceSampleConverter&) = delete;

    // The input format has channels, a rate the resampler takes and a known sample format.
    bool IsValid() const { return m_valid; }
    // The input already is 8-bit unsigned mono at 11025 Hz: bytes pass unchanged.
    bool PassesThrough() const { return m_passThrough; }
    static QAudioFormat TargetFormat();

    // Appends the converted samples of every whole frame of `data` to `out`; a frame cut off
    // at the end waits for the next piece.
    void Push(const char* data, qsizetype size, QByteArray& out);
    // The input has ended: appends what the resampler still holds.
    void Finish(QByteArray& out);

    // The level of the last piece pushed, 0 (silence) to 1 (full scale).
    float Peak() const { return m_peak; }
    float Rms() const { return m_rms; }

private:
    float SampleAt(const char* at) const;
    void Measure(const std::vector<float>& mono);
    static void Quantise(const std::vector<float>& samples, QByteArray& out);

    QAudioFormat m_from;
    bool m_valid = false;
    bool m_passThrough = false;
    int m_channels = 0;
    int m_bytesPerSample = 0;
    QByteArray m_partial; // bytes of a frame not yet complete
    std::unique_ptr<storage::VoiceResampler> m_resampler;
    std::vector<float> m_mono;
    std::vector<float> m_resampled;
    float m_peak = 0;
    float m_rms = 0;
};

} // namespace quilla::platform
