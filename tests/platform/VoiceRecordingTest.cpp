// Voice recordings without a sound device: the conversion of what a device delivers into
// 8-bit mono samples at 11025 Hz, the WAVE file they are written into, and a recorder on a
// computer without sound.

#include "../sound/VirtualSound.h"
#include "platform/VoiceRecorder.h"
#include "platform/VoiceSampleConverter.h"
#include "platform/VoiceWavWriter.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

// These tests must never reach a real sound server: this program has none.
const bool kNoSoundServer = qputenv("PULSE_SERVER", "unix:/nonexistent/quilla-no-sound");

QAudioFormat Format(QAudioFormat::SampleFormat sample, int channels, int rate)
{
    QAudioFormat format;
    format.setSampleFormat(sample);
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    return format;
}

// `seconds` of a `hz` tone at half scale in the given format, the same on every channel.
QByteArray Tone(const QAudioFormat& format, double hz, double seconds)
{
    // One second at 44100 Hz gives 44100 frames; the byte count then follows from the frame size,
    // e.g. 4 bytes for 16-bit stereo.
    const auto frames = static_cast<qsizetype>(seconds * format.sampleRate());
    QByteArray bytes(frames * format.bytesPerFrame(), Qt::Uninitialized);
    char* to = bytes.data();
    for (qsizetype f = 0; f < frames; ++f) {
        const double v =
            0.5 * std::sin(2.0 * std::numbers::pi * hz * double(f) / format.sampleRate());
        for (int c = 0; c < format.channelCount(); ++c) {
            switch (format.sampleFormat()) {
            // Unsigned 8-bit is centred on 128: the peak 0.5 becomes lround(191.5) = 192.
            case QAudioFormat::UInt8:
                *to = static_cast<char>(static_cast<std::uint8_t>(std::lround(v * 127 + 128)));
                break;
            case QAudioFormat::Int16: {
                const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
                std::memcpy(to, &s, 2);
                break;
            }
            case QAudioFormat::Int32: {
                const auto s = static_cast<std::int32_t>(std::lround(v * 2147483647.0));
                std::memcpy(to, &s, 4);
                break;
            }
            // Float and any other sample type are written as 4-byte floats.
            default: {
                const auto s = static_cast<float>(v);
                std::memcpy(to, &s, 4);
            }
            }
            // The same value is written to every channel of the frame before moving on.
            to += format.bytesPerSample();
        }
    }
    return bytes;
}

// Maps unsigned 8-bit samples onto -1 to 1 around 128: 128 gives 0, 192 gives 0.5, 0 gives -1.
std::vector<float> AsFloats(const QByteArray& eightBit)
{
    std::vector<float> out;
    for (char c : eightBit) {
        out.push_back((float(static_cast<std::uint8_t>(c)) - 128.0f) / 128.0f);
    }
    return out;
}

} // namespace

// Only 8-bit mono at 11025 Hz can pass through unchanged; 8-bit mono at 8000 Hz still needs its
// rate converted.
TEST(VoiceSampleConverterTest, AnyDeviceFormatBecomesTheToneAtElevenKilohertzInEightBits)
{
    ASSERT_TRUE(kNoSoundServer);
    const struct
    {
        QAudioFormat from;
        bool passes;
    } cases[] = {
        {Format(QAudioFormat::UInt8, 1, 11025), true},
        {Format(QAudioFormat::Int16, 2, 48000), false},
        {Format(QAudioFormat::Float, 1, 44100), false},
        {Format(QAudioFormat::Int32, 2, 22050), false},
        {Format(QAudioFormat::UInt8, 1, 8000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.sampleFormat() << " " << c.from.channelCount()
                                        << " " << c.from.sampleRate());
        VoiceSampleConverter converter(c.from);
        ASSERT_TRUE(converter.IsValid());
        EXPECT_EQ(converter.PassesThrough(), c.passes);
        const QByteArray input = Tone(c.from, 1000.0, 1.0);
        QByteArray out;
        // Pieces that cut frames in two, as a device may deliver them.
        for (qsizetype at = 0; at < input.size(); at += 333) {
            // The last piece is cut to what is left. 333 bytes is odd, so the pieces split the
            // frames of every multi-byte format in the table.
            converter.Push(input.constData() + at, std::min<qsizetype>(333, input.size() - at),
                           out);
        }
        // Finish flushes what the converter still holds after the last Push.
        converter.Finish(out);
        // One second of input must become about 11025 output bytes at 11025 Hz; 2 bytes of slack
        // are allowed at the ends.
        EXPECT_NEAR(double(out.size()), 11025.0, 2.0);
        EXPECT_NEAR(virtualsound::MainFrequency(AsFloats(out), 11025), 1000.0, 20.0);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
        EXPECT_NEAR(virtualsound::Rms(AsFloats(out)), 0.5 / std::sqrt(2.0), 0.03);
        EXPECT_NEAR(converter.Peak(), 0.5, 0.02);
    }
}

TEST(VoiceSampleConverterTest, FormatsItCannotReadAreRefused)
{
    // Zero channels, an unknown sample type and a rate of 10 Hz are each refused.
    EXPECT_FALSE(VoiceSampleConverter(Format(QAudioFormat::Int16, 0, 44100)).IsValid());
    EXPECT_FALSE(VoiceSampleConverter(Format(QAudioFormat::Unknown, 1, 44100)).IsValid());
    EXPECT_FALSE(VoiceSampleConverter(Format(QAudioFormat::Int16, 1, 10)).IsValid());
}

TEST(VoiceWavWriterTest, WritesAPcmWaveThatReadersTakeAndPadsAnOddDataChunk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.wav"));
    VoiceWavWriter writer;
    QString reason;
    ASSERT_TRUE(writer.Open(path, reason)) << reason.toStdString();
    QByteArray samples;
    // 1001 bytes, an odd count, run through every byte value 0 to 255 more than once.
    for (int i = 0; i < 1001; ++i) {
        samples.append(static_cast<char>(i % 256));
    }
    ASSERT_TRUE(writer.Append(samples.left(500), reason));
    // The header is rewritten halfway through; appending afterwards must still work and land after
    // the first 500 bytes.
    ASSERT_TRUE(writer.UpdateHeader(reason));
    ASSERT_TRUE(writer.Append(samples.mid(500), reason));
    ASSERT_TRUE(writer.Finish(reason)) << reason.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The odd data chunk is followed by one pad byte: 44 header bytes + 1001 + 1 = 1046.
    ASSERT_EQ(bytes.size(), 44 + 1001 + 1);
    // The RIFF size counts the pad byte and excludes its own 8 bytes: 36 + 1001 + 1 = 1038; the
    // data size at offset 40 does not count the pad.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(bytes.constData() + 4), 36u + 1001u + 1u);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(bytes.constData() + 40), 1001u);
    EXPECT_EQ(bytes.mid(44, 1001), samples);

    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    sf_close(sf);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 11025);
    // libsndfile reads 1001 frames, so the pad byte is not taken as a sample.
    EXPECT_EQ(info.frames, 1001);
}

TEST(VoiceRecorderTest, WithoutASoundInputNothingStartsAndNoFileIsMade)
{
    ASSERT_TRUE(kNoSoundServer);
    VoiceRecorder recorder;
    QString reason;
    EXPECT_FALSE(VoiceRecorder::HasInputDevice());
    // With no sound server reachable there is no input device, and Start reports that instead of
    // opening a file.
    EXPECT_EQ(recorder.Start(reason), VoiceRecorder::StartResult::NoDevice);
    EXPECT_TRUE(reason.contains(QStringLiteral("no sound input")));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(recorder.FilePath().isEmpty());
    EXPECT_FALSE(recorder.Stop(reason));
}
