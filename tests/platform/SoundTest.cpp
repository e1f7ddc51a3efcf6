/*
 * Tests decoding of WAV recordings and how the sound player reports results. Helpers build a sine
 * wave, write it through libsndfile in a chosen WAV encoding, and measure how close the decoded
 * samples stay to the original as a signal-to-noise ratio. Lossy codecs are therefore judged
 * against a threshold rather than exact equality. The player tests create a PlatformTestMode so
 * that Play logs each request and error messages collect in MessageBox::Shown; the last test has
 * none and runs against whatever audio output the machine has.
 */
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "platform/SoundDecoder.h"
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>

using namespace quilla::platform;

namespace {

std::vector<std::int16_t> Sine(int rate, int frames, double hz)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // A peak of 12000 keeps every sample well inside the int16 range; at 8000 Hz a 440 Hz tone
        // takes about 18.2 samples per cycle.
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    }
    return samples;
}

bool WriteWav(const QString& path, int format, int rate, const std::vector<std::int16_t>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    // libsndfile rejects a format and rate it can't write by returning null, which is reported as
    // false.
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    // A short write counts as failure.
    const bool ok = sf_writef_short(file, samples.data(), frames) == frames;
    // sf_close comes first in the &&, so the file is closed even when the write failed.
    return sf_close(file) == 0 && ok;
}

// Signal-to-noise ratio of `decoded` against `original`, in dB.
double SnrDb(const std::vector<std::int16_t>& original, const std::vector<std::int16_t>& decoded)
{
    double signal = 0;
    double noise = 0;
    // Only overlapping frames are compared, so padding the decoder adds past the original's end is
    // not counted as noise.
    for (std::size_t i = 0; i < original.size() && i < decoded.size(); ++i) {
        signal += double(original[i]) * original[i];
        const double diff = double(original[i]) - decoded[i];
        noise += diff * diff;
    }
    // Noise is floored at 1 so an exact decode gives a large finite value instead of dividing by
    // zero; a signal 100 times the noise gives 20 dB.
    return 10.0 * std::log10(signal / std::max(noise, 1.0));
}

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(SoundTest, Gsm610Wav_DecodesToTheRecordedSignal)
{
    const auto original = Sine(8000, 8000, 440.0); // 25 blocks of 320 samples
    const QString path = Path("clip.wav");
    ASSERT_TRUE(WriteWav(path, SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, original));

    DecodedSound sound;
    QString reason;
    ASSERT_TRUE(SoundDecoder::Decode(path, sound, reason)) << reason.toStdString();
    EXPECT_EQ(sound.sampleRate, 8000);
    EXPECT_EQ(sound.channels, 1);
    // The codec works in blocks of 320 samples; the writer may add one block of padding.
    EXPECT_GE(sound.Frames(), 8000);
    EXPECT_LE(sound.Frames(), 8000 + 320);
    // At 8000 Hz one millisecond is 8 frames, so 8000 frames give 1000 ms.
    EXPECT_EQ(sound.DurationMs(), sound.Frames() / 8);
    // GSM 06.10 is lossy, so only a modest 15 dB is required.
    EXPECT_GT(SnrDb(original, sound.samples), 15.0);
}

TEST_F(SoundTest, EightBitRecording_DecodesToSixteenBitSamples)
{
    // Half a second at 11025 Hz: 5512 frames after integer division.
    const auto original = Sine(11025, 11025 / 2, 300.0);
    const QString path = Path("voice.wav");
    // Unsigned 8-bit keeps only the top bits of each sample; a decode that kept the unsigned
    // offset or the wrong scale would fall far below 30 dB.
    ASSERT_TRUE(WriteWav(path, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, original));
    DecodedSound sound;
    QString reason;
    ASSERT_TRUE(SoundDecoder::Decode(path, sound, reason)) << reason.toStdString();
    EXPECT_EQ(sound.sampleRate, 11025);
    EXPECT_EQ(sound.Frames(), 11025 / 2);
    EXPECT_GT(SnrDb(original, sound.samples), 30.0);
}

TEST_F(SoundTest, MissingOrForeignFile_IsReportedWithTheFileErrorMessage)
{
    // Logs plays and message boxes instead of using the audio device or showing dialogs.
    PlatformTestMode platform;
    const QString missing = Path("missing.wav");
    const QString text = Path("notes.wav");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists and has a .wav name but holds text, so it fails at decoding rather than
        // at opening.
        file.write("this is not a sound at all, just words in a file");
    }
    EXPECT_EQ(SoundPlayer::Play(nullptr, missing, SoundPlayer::Mode::Background),
              SoundResult::FileError);
    EXPECT_EQ(SoundPlayer::Play(nullptr, text, SoundPlayer::Mode::Wait), SoundResult::FileError);

    const auto& boxes = MessageBox::Shown();
    ASSERT_EQ(boxes.size(), 2u);
    // A missing file reports the system's own error text; for the text file only the prefix is
    // fixed, and some reason must follow it.
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Unable to open %1: No such file or directory").arg(missing));
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Unable to open %1: ").arg(text)));
    EXPECT_GT(boxes[1].text.size(), QStringLiteral("Unable to open %1: ").arg(text).size());

    // Failed plays are logged too, with their result.
    ASSERT_EQ(SoundPlayer::Requests().size(), 2u);
    EXPECT_EQ(SoundPlayer::Requests()[0].path, missing);
    EXPECT_EQ(SoundPlayer::Requests()[0].result, SoundResult::FileError);
}

TEST_F(SoundTest, Seam_RecordsGoodSoundsWithoutPlayingThem)
{
    PlatformTestMode platform;
    const QString path = Path("alert.wav");
    ASSERT_TRUE(WriteWav(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, Sine(8000, 800, 880.0)));
    // Under the seam a decodable file counts as Played, yet nothing is left playing and no message
    // appears.
    EXPECT_EQ(SoundPlayer::Play(nullptr, path, SoundPlayer::Mode::Background), SoundResult::Played);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    ASSERT_EQ(SoundPlayer::Requests().size(), 1u);
    EXPECT_EQ(SoundPlayer::Requests()[0].mode, SoundPlayer::Mode::Background);
    EXPECT_TRUE(MessageBox::Shown().empty());
}

// CI machines have no audio output: playing must then say so at once, in both modes, and
// leave nothing playing. Where an output exists the sound plays to its end.
TEST_F(SoundTest, RealOutput_NoDeviceMeansNothingPlayedAndNoWait)
{
    const QString path = Path("gsm.wav");
    ASSERT_TRUE(WriteWav(path, SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, Sine(8000, 1600, 440.0)));
    // The result depends on the machine, and both modes must give the same one.
    const SoundResult expected =
        SoundPlayer::HasOutputDevice() ? SoundResult::Played : SoundResult::NoDevice;
    EXPECT_EQ(SoundPlayer::Play(nullptr, path, SoundPlayer::Mode::Wait), expected);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    EXPECT_EQ(SoundPlayer::Play(nullptr, path, SoundPlayer::Mode::Background), expected);
    // Stop ends a background sound that may still be going, so the test leaves nothing playing.
    SoundPlayer::Stop();
    EXPECT_FALSE(SoundPlayer::IsPlaying());
}
