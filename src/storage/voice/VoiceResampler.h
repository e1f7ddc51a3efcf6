#pragma once

// Band-limited sample-rate conversion of one channel, fed in pieces of any size.
//
// Each output sample is the input convolved with a Kaiser-windowed sinc low-pass centred on the
// output instant, so nothing above the lower of the two Nyquist frequencies folds back into the
// voice band (a plain linear interpolator would turn a 5 kHz hiss in an 11025 Hz recording into
// a 3 kHz whistle at 8000 Hz). At 8000 Hz out the filter is flat to 3.5 kHz and stops about
// 90 dB from 4.1 kHz on. The kernel is symmetric, so the output has no delay: output sample j
// is the signal at input time j * inputRate / outputRate.

#include <cstdint>
#include <span>
#include <vector>

namespace quilla::storage {

class VoiceResampler
{
public:
    // Rates this class is built for; the codec refuses sources outside them.
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 384000;

    // Both rates must lie within [kMinRate, kMaxRate].
    VoiceResampler(int inputRate, int outputRate);

    // Consumes `input` and appends every output sample that no longer depends on later input.
    void Push(std::span<const float> input, std::vector<float>& output);
    // Ends the stream: the input is taken as silent after its last sample, and the remaining
    // output samples are appended. Afterwards ceil(inputCount * outputRate / inputRate) samples
    // have been produced in all.
    void Finish(std::vector<float>& output);

private:
    void Produce(std::vector<float>& output, bool final);
    // The taps for an output that lies `offset` (0 <= offset < 1) input samples after the
    // centre input, normalised so that a constant signal keeps its level.
    void Coefficients(double offset, float* taps) const;
    float Kernel(double distance) const;

    bool m_passThrough = false;
    std::int64_t m_up = 1;   // output rate / gcd
    std::int64_t m_down = 1; // input rate / gcd
    double m_scale = 1.0;    // min(1, output rate / input rate)
    double m_gain = 1.0;
    std::int64_t m_half = 1;    // taps on each side of the output instant
    std::vector<float> m_table; // the kernel over [0, zero crossings], finely sampled
    // The taps of every phase when they fit in memory (m_up phases of 2 * m_half taps);
    // otherwise they are worked out for each output into m_scratch.
    std::vector<float> m_bank;
    std::vector<float> m_scratch;

    std::vector<float> m_pending; // input not yet fully used; m_pending[0] is input m_base
    std::int64_t m_base = 0;
    std::int64_t m_received = 0;
    std::int64_t m_produced = 0;
};

} // namespace quilla::storage
