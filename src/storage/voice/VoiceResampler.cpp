#include "storage/voice/VoiceResampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace quilla::storage {
namespace {

// Half the kernel's width in periods of the lower rate. With the Kaiser window below this gives
// a transition band of about 6 % of the lower rate: at 8000 Hz out, flat to about 3.5 kHz and
// stopped from 4 kHz on.
constexpr int kZeroCrossings = 48;
// The -6 dB point as a fraction of the lower Nyquist frequency, so the stop band starts there.
constexpr double kCutoff = 0.94;
// Kaiser window shape for about 90 dB of stop-band attenuation.
constexpr double kBeta = 8.96;
// Table points per zero crossing; linear interpolation between them errs by under 1e-5.
constexpr int kTableResolution = 512;
// Largest tap bank kept (4 MB); common rate pairs need well under 200 KB.
constexpr std::int64_t kMaxBankTaps = 1 << 20;

double Sinc(double x)
{
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Kaiser(double r)
{
    if (r >= 1.0) {
        return 0.0;
    }
    return std::cyl_bessel_i(0.0, kBeta * std::sqrt(1.0 - r * r)) / std::cyl_bessel_i(0.0, kBeta);
}

} // namespace

VoiceResampler::VoiceResampler(int inputRate, int outputRate)
{
    if (inputRate < kMinRate || inputRate > kMaxRate || outputRate < kMinRate ||
        outputRate > kMaxRate) {
        throw std::invalid_argument("sample rate out of range");
    }
    m_passThrough = inputRate == outputRate;
    if (m_passThrough) {
        return;
    }
    const int common = std::gcd(inputRate, outputRate);
    m_up = outputRate / common;
    m_down = inputRate / common;
    m_scale = std::min(1.0, static_cast<double>(outputRate) / inputRate);
    m_gain = m_scale * kCutoff;
    m_half = static_cast<std::int64_t>(std::ceil(kZeroCrossings / m_scale)) + 1;

    const int points = kZeroCrossings * kTableResolution;
    m_table.resize(static_cast<std::size_t>(points) + 2, 0.0F);
    for (int i = 0; i <= points; ++i) {
        const double u = static_cast<double>(i) / kTableResolution;
        m_table[static_cast<std::size_t>(i)] =
            static_cast<float>(Sinc(kCutoff * u) * Kaiser(u / kZeroCrossings));
    }

    const auto taps = static_cast<std::size_t>(2 * m_half);
    if (m_up * 2 * m_half <= kMaxBankTaps) {
        m_bank.resize(static_cast<std::size_t>(m_up) * taps);
        for (std::int64_t phase = 0; phase < m_up; ++phase) {
            Coefficients(static_cast<double>(phase) / static_cast<double>(m_up),
                         m_bank.data() + static_cast<std::size_t>(phase) * taps);
        }
    } else {
        m_scratch.resize(taps);
    }
    // The input is taken as silent before its first sample.
    m_pending.assign(static_cast<std::size_t>(m_half - 1), 0.0F);
    m_base = 1 - m_half;
}

float VoiceResampler::Kernel(double distance) const
{
    const double position = std::abs(distance) * m_scale * kTableResolution;
    const auto index = static_cast<std::size_t>(position);
    if (index + 1 >= m_table.size()) {
        return 0.0F;
    }
    const double fraction = position - static_cast<double>(index);
    const double value = m_table[index] + fraction * (m_table[index + 1] - m_table[index]);
    return static_cast<float>(m_gain * value);
}

void VoiceResampler::Coefficients(double offset, float* taps) const
{
    // Tap t weighs input centre - m_half + 1 + t, which lies m_half - 1 - t + offset before
    // the output instant.
    double sum = 0.0;
    for (std::int64_t t = 0; t < 2 * m_half; ++t) {
        const float tap = Kernel(static_cast<double>(m_half - 1 - t) + offset);
        taps[t] = tap;
        sum += tap;
    }
    for (std::int64_t t = 0; t < 2 * m_half; ++t) {
        taps[t] = static_cast<float>(taps[t] / sum);
    }
}

void VoiceResampler::Push(std::span<const float> input, std::vector<float>& output)
{
    if (m_passThrough) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }
    m_pending.insert(m_pending.end(), input.begin(), input.end());
    m_received += static_cast<std::int64_t>(input.size());
    Produce(output, false);
}

void VoiceResampler::Finish(std::vector<float>& output)
{
    if (m_passThrough) {
        return;
    }
    // The input is taken as silent after its last sample.
    m_pending.insert(m_pending.end(), static_cast<std::size_t>(m_half), 0.0F);
    Produce(output, true);
}

void VoiceResampler::Produce(std::vector<float>& output, bool final)
{
    const auto taps = static_cast<std::size_t>(2 * m_half);
    for (;;) {
        // Output m_produced lies at input time centre + phase / m_up.
        const std::int64_t position = m_produced * m_down;
        const std::int64_t centre = position / m_up;
        const std::int64_t phase = position % m_up;
        if (final ? position >= m_received * m_up : centre + m_half >= m_received) {
            break;
        }
        const float* weights = nullptr;
        if (m_bank.empty()) {
            Coefficients(static_cast<double>(phase) / static_cast<double>(m_up), m_scratch.data());
            weights = m_scratch.data();
        } else {
            weights = m_bank.data() + static_cast<std::size_t>(phase) * taps;
        }
        const float* samples = m_pending.data() + (centre - m_half + 1 - m_base);
        double sum = 0.0;
        for (std::size_t t = 0; t < taps; ++t) {
            sum += static_cast<double>(samples[t]) * weights[t];
        }
        output.push_back(static_cast<float>(sum));
        ++m_produced;
    }
    // Keep only the input that later outputs still reach.
    const std::int64_t nextCentre = m_produced * m_down / m_up;
    const std::int64_t drop = std::min<std::int64_t>(nextCentre - m_half + 1 - m_base,
                                                     static_cast<std::int64_t>(m_pending.size()));
    if (drop > 0) {
        m_pending.erase(m_pending.begin(), m_pending.begin() + drop);
        m_base += drop;
    }
}

} // namespace quilla::storage
