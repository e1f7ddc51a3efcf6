/*
 * Converts raw input bytes into the voice format, one pass per piece. Whole frames are decoded to
 * floats, averaged to mono and measured for level. They are then either passed through unchanged
 * or resampled and quantised to 8-bit unsigned. Bytes of an unfinished frame wait in m_partial
 * between calls. The resampler exists only when the input is not already the target format, and
 * the samples it holds back come out only through Finish.
 */
#include "platform/VoiceSampleConverter.h"

#include "storage/voice/VoiceResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quilla::platform {

using storage::VoiceResampler;

QAudioFormat VoiceSampleConverter::TargetFormat()
{
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    return format;
}

// Validity is settled once here; for an invalid input, Push and Finish add nothing.
VoiceSampleConverter::VoiceSampleConverter(const QAudioFormat& from) : m_from(from)
{
    m_channels = from.channelCount();
    m_bytesPerSample = from.bytesPerSample();
    const int rate = from.sampleRate();
    m_valid = m_channels > 0 && m_bytesPerSample > 0 &&
              from.sampleFormat() != QAudioFormat::Unknown && rate >= VoiceResampler::kMinRate &&
              rate <= VoiceResampler::kMaxRate;
    if (!m_valid) {
        return;
    }
    // Pass-through needs an exact match. For example, 8-bit stereo at 11025 Hz is still averaged
    // and resampled.
    m_passThrough = from.sampleFormat() == QAudioFormat::UInt8 && m_channels == 1 && rate == kRate;
    if (!m_passThrough) {
        m_resampler = std::make_unique<VoiceResampler>(rate, kRate);
    }
}

VoiceSampleConverter::~VoiceSampleConverter() = default;

// Decodes one sample to -1..1. For 8-bit, 128 is silence, 0 gives -1 and 255 about 0.992; for
// 16-bit, -32768 gives exactly -1. memcpy reads values that need not be aligned in the buffer.
// Float samples that are not finite become silence, and the rest are clamped.
float VoiceSampleConverter::SampleAt(const char* at) const
{
    switch (m_from.sampleFormat()) {
    case QAudioFormat::UInt8:
        return (static_cast<float>(static_cast<std::uint8_t>(*at)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: {
        std::int16_t v;
        std::memcpy(&v, at, sizeof v);
        return static_cast<float>(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
        std::int32_t v;
        std::memcpy(&v, at, sizeof v);
        return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, at, sizeof v);
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    default:
        return 0.0f;
    }
}

void VoiceSampleConverter::Push(const char* data, qsizetype size, QByteArray& out)
{
    if (!m_valid || size <= 0) {
        return;
    }
    m_partial.append(data, size);
    // 16-bit stereo has 4-byte frames: 10 bytes give 2 frames, and 2 bytes stay for the next
    // piece.
    const qsizetype frameBytes = static_cast<qsizetype>(m_channels) * m_bytesPerSample;
    const qsizetype frames = m_partial.size() / frameBytes;
    if (frames == 0) {
        return;
    }
    m_mono.resize(static_cast<std::size_t>(frames));
    const char* at = m_partial.constData();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < m_channels; ++c) {
            sum += SampleAt(at);
            at += m_bytesPerSample;
        }
        m_mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(m_channels);
    }
    // Levels come from the mono input before resampling, so the meter works the same in
    // pass-through.
    Measure(m_mono);
    if (m_passThrough) {
        // In pass-through a frame is one byte, so `frames` is also the byte count.
        out.append(m_partial.constData(), frames);
    } else {
        m_resampled.clear();
        m_resampler->Push(m_mono, m_resampled);
        Quantise(m_resampled, out);
    }
    // Only the bytes of converted frames are dropped; a cut-off frame's bytes stay at the front.
    m_partial.remove(0, frames * frameBytes);
}

void VoiceSampleConverter::Finish(QByteArray& out)
{
    // A frame still incomplete at the end is dropped; in pass-through there is no resampler and
    // nothing is added.
    m_partial.clear();
    if (m_resampler) {
        m_resampled.clear();
        m_resampler->Finish(m_resampled);
        Quantise(m_resampled, out);
    }
}

void VoiceSampleConverter::Measure(const std::vector<float>& mono)
{
    float peak = 0;
    double energy = 0;
    for (float v : mono) {
        peak = std::max(peak, std::fabs(v));
        energy += static_cast<double>(v) * v;
    }
    // Peak is the largest magnitude and RMS the root of the mean square over the piece; an empty
    // piece gives an RMS of 0.
    m_peak = std::min(peak, 1.0f);
    m_rms = mono.empty() ? 0.0f
                         : static_cast<float>(std::sqrt(energy / static_cast<double>(mono.size())));
}

void VoiceSampleConverter::Quantise(const std::vector<float>& samples, QByteArray& out)
{
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(samples.size()));
    char* to = out.data() + start;
    for (float v : samples) {
        // Maps -1..1 back to 0..255 with 128 as silence: 0.5 gives 192, 1.0 gives 256 clamped to
        // 255, and -1.0 gives 0.
        const long level = std::lround(static_cast<double>(v) * 128.0 + 128.0);
        *to++ = static_cast<char>(static_cast<std::uint8_t>(std::clamp(level, 0L, 255L)));
    }
}

} // namespace quilla::platform
