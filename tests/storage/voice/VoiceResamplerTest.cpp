/*
 * Checks the streaming resampler: in-band tones come out unchanged, tones that would alias are
 * removed, the output does not depend on how the input is split, output counts round up, and
 * out-of-range rates are refused. Every test goes through Resample, which feeds the input through
 * Push in pieces and then calls Finish once. The tone test compares each output sample with the
 * ideal sine at that output instant, so any delay counts as error.
 */
#include "storage/voice/VoiceResampler.h"

#include "WavFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using quilla::storage::VoiceResampler;

namespace {

// Pushes consecutive pieces of `piece` samples into one resampler, then flushes the tail with
// Finish. For example, 10 samples in pieces of 4 are pushed as 4, 4 and 2. `piece` must be at
// least 1 for the loop to advance.
std::vector<float> Resample(int inRate, int outRate, const std::vector<float>& input,
                            std::size_t piece)
{
    VoiceResampler resampler(inRate, outRate);
    std::vector<float> output;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::size_t n = std::min(piece, input.size() - at);
        resampler.Push(std::span<const float>(input.data() + at, n), output);
    }
    resampler.Finish(output);
    return output;
}

// Turns an amplitude ratio into decibels, so a ratio of 0.001 gives -60.
double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// One rate pair and tone frequency; `passes` selects which of the two measures the tone test
// checks.
struct ToneCase
{
    int inRate;
    int outRate;
    double frequency;
    bool passes; // below the lower Nyquist frequency's transition band
};

class ResamplerTone : public testing::TestWithParam<ToneCase>
{
};

} // namespace

// A tone in the voice band comes out as the same tone at the same instants; a tone above the
// output's Nyquist frequency is removed instead of folding back into the voice band.
TEST_P(ResamplerTone, PassesVoiceBandAndStopsWhatWouldAlias)
{
    const ToneCase c = GetParam();
    constexpr double kAmplitude = 0.8;
    const std::vector<float> input = voicetest::Sine(c.inRate, c.frequency, 1.0, kAmplitude);
    const std::vector<float> output = Resample(c.inRate, c.outRate, input, 4096);

    // Output count is the input count times outRate over inRate, rounded up, with the product done
    // in 64 bits. For example, 11025 samples from 11025 to 8000 gives (88200000 + 11024) / 11025 =
    // 8000.
    const auto expectedCount = static_cast<std::size_t>(
        (static_cast<std::int64_t>(input.size()) * c.outRate + c.inRate - 1) / c.inRate);
    ASSERT_EQ(output.size(), expectedCount);

    // Leave out the ends, where the kernel reaches past the signal.
    const std::size_t skip = static_cast<std::size_t>(c.outRate / 20);
    // `error` sums squared distance from the ideal tone, used for passing tones; `power` sums the
    // output's energy, used for stopped tones.
    double error = 0.0;
    double power = 0.0;
    // `skip` is outRate / 20 samples at each end, which is 400 samples (50 ms) at 8000 Hz.
    for (std::size_t j = skip; j < output.size() - skip; ++j) {
        const double t = static_cast<double>(j) / c.outRate;
        const double ideal = kAmplitude * std::sin(2.0 * std::numbers::pi * c.frequency * t);
        error += (output[j] - ideal) * (output[j] - ideal);
        power += static_cast<double>(output[j]) * output[j];
    }
    const double n = static_cast<double>(output.size() - 2 * skip);
    // A sine's RMS is its amplitude over the square root of 2, about 0.566 here; both measures are
    // relative to it.
    const double signalRms = kAmplitude / std::sqrt(2.0);
    if (c.passes) {
        // A passing tone must be reproduced with RMS error at least 70 dB below the tone, about
        // 0.00018 in absolute terms.
        EXPECT_LT(Db(std::sqrt(error / n) / signalRms), -70.0);
    } else {
        // A stopped tone must leave output RMS at least 80 dB below the input tone's RMS.
        EXPECT_LT(Db(std::sqrt(power / n) / signalRms), -80.0);
    }
}

// At 11025 to 8000 the output Nyquist frequency is 4000 Hz, so 3300 Hz must pass and 4200 Hz must
// be stopped. 6000 to 8000 raises the rate, and 8000 to 8000 keeps it.
INSTANTIATE_TEST_SUITE_P(
    Rates, ResamplerTone,
    testing::Values(ToneCase{11025, 8000, 440.0, true}, ToneCase{11025, 8000, 3300.0, true},
                    ToneCase{11025, 8000, 4200.0, false}, ToneCase{11025, 8000, 5000.0, false},
                    ToneCase{44100, 8000, 1000.0, true}, ToneCase{44100, 8000, 6000.0, false},
                    ToneCase{48000, 8000, 1000.0, true}, ToneCase{48000, 8000, 9000.0, false},
                    ToneCase{22050, 8000, 2000.0, true}, ToneCase{6000, 8000, 1000.0, true},
                    ToneCase{8000, 8000, 1000.0, true},
                    // An odd rate: too many phases to keep, so the taps are worked out per sample.
                    ToneCase{44101, 8000, 1000.0, true}, ToneCase{44101, 8000, 6000.0, false}),
    [](const testing::TestParamInfo<ToneCase>& info) {
        // Test names such as 11025To8000At440Hz; frequencies are truncated to whole hertz, and all
        // listed frequencies are already whole.
        return std::to_string(info.param.inRate) + "To" + std::to_string(info.param.outRate) +
               "At" + std::to_string(static_cast<int>(info.param.frequency)) + "Hz";
    });

// Pieces of 1, 7 and 4096 must give output bit for bit equal to a single push. Both 11025 and the
// odd rate 44101 are used, per the note in the tone cases.
TEST(VoiceResampler, PieceSizes_GiveTheSameOutput)
{
    for (int rate : {11025, 44101}) {
        const std::vector<float> input = voicetest::Sine(rate, 700.0, 0.5, 0.5);
        const std::vector<float> whole = Resample(rate, 8000, input, input.size());
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            EXPECT_EQ(Resample(rate, 8000, input, piece), whole)
                << rate << " Hz in pieces of " << piece;
        }
    }
}

// One sample gives ceil(8000 / 11025) = 1 output, two samples give ceil(16000 / 11025) = 2, one
// second gives exactly 8000, and empty input gives nothing even after Finish.
TEST(VoiceResampler, ShortAndEmptyInputs_GiveRoundedUpCounts)
{
    EXPECT_TRUE(Resample(11025, 8000, {}, 16).empty());
    EXPECT_EQ(Resample(11025, 8000, {0.5F}, 16).size(), 1U);
    EXPECT_EQ(Resample(11025, 8000, std::vector<float>(2, 0.5F), 16).size(), 2U);
    EXPECT_EQ(Resample(11025, 8000, std::vector<float>(11025, 0.0F), 16).size(), 8000U);
}

// Both a zero input rate and an output rate one above kMaxRate make the constructor throw.
TEST(VoiceResampler, RatesOutOfRange_AreRefused)
{
    EXPECT_THROW(VoiceResampler(0, 8000), std::invalid_argument);
    EXPECT_THROW(VoiceResampler(11025, VoiceResampler::kMaxRate + 1), std::invalid_argument);
}
