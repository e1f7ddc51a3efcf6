// The recorder on the virtual sound card: what it hears is what was played, in the voice
// format whatever the device offers; the file is private; a microphone that goes away ends
// the recording and keeps what was recorded.

#include "../sound/VirtualSound.h"
#include "platform/VoiceRecorder.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

// Builds the device formats the tests force on the recorder; only sample type, channel count and
// rate are set.
QAudioFormat Format(QAudioFormat::SampleFormat sample, int channels, int rate)
{
    QAudioFormat format;
    format.setSampleFormat(sample);
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    return format;
}

class VoiceRecorderSoundTest : public ::testing::Test
{
protected:
    // The forced format is set through a static call, so it outlives the test unless cleared here,
    // even when a test fails.
    void TearDown() override { VoiceRecorder::ForceDeviceFormat(std::nullopt); }
};

} // namespace

TEST_F(VoiceRecorderSoundTest, RecordsWhatIsPlayedAsEightBitMonoWhateverTheDeviceGives)
{
    QUILLA_REQUIRE_VIRTUAL_SOUND();
    // Each case must end up as the same voice format; only the format the recorder receives from
    // the device differs.
    const std::optional<QAudioFormat> devices[] = {
        std::nullopt, // the voice format, as the device offers it
        Format(QAudioFormat::Float, 2, 48000),
        Format(QAudioFormat::Int16, 1, 44100),
    };
    for (const auto& device : devices) {
        // Failures are labelled with the forced sample rate, or 0 for the device's own format.
        SCOPED_TRACE(device ? device->sampleRate() : 0);
        VoiceRecorder::ForceDeviceFormat(device);
        VoiceRecorder recorder;
        QSignalSpy levels(&recorder, &VoiceRecorder::levelChanged);
        virtualsound::Tone tone(1000.0, 8.0);
        ASSERT_TRUE(tone.Started());
        QString reason;
        ASSERT_EQ(recorder.Start(reason), VoiceRecorder::StartResult::Started)
            << reason.toStdString();
        if (device) {
            // A forced format must be reported as exactly what the device gave.
            EXPECT_EQ(recorder.DeviceFormat(), *device);
        }
        // The sound system takes a moment to deliver the first samples.
        ASSERT_TRUE(levels.wait(5000) || levels.count() > 0) << "no samples came";
        // Recording goes on for about 1.5 seconds after the first level, which is why the
        // recording must last more than a second.
        QTest::qWait(1500);
        ASSERT_TRUE(recorder.Stop(reason)) << reason.toStdString();
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_GT(levels.count(), 0);

        // The header is read back with libsndfile: unsigned 8-bit PCM WAV, mono, 11025 Hz, for
        // every device format in the table.
        SF_INFO info{};
        SNDFILE* file =
            sf_open(QFile::encodeName(recorder.FilePath()).constData(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 11025);
        EXPECT_GT(recorder.RecordedSeconds(), 1.0);
        int rate = 0;
        const std::vector<float> samples = virtualsound::ReadMono(recorder.FilePath(), rate);
        EXPECT_GT(virtualsound::Rms(samples), 0.05) << "the microphone heard nothing";
        // The tone's frequency must survive the rate conversion, e.g. from 48000 Hz down to 11025
        // Hz, within 20 Hz.
        EXPECT_NEAR(virtualsound::MainFrequency(samples, rate), 1000.0, 20.0);
    }
}

TEST_F(VoiceRecorderSoundTest, TheRecordingIsPrivateUniqueAndGoesWithTheRecorder)
{
    QUILLA_REQUIRE_VIRTUAL_SOUND();
    QString first;
    QString folder;
    {
        VoiceRecorder one;
        VoiceRecorder two;
        QString reason;
        ASSERT_EQ(one.Start(reason), VoiceRecorder::StartResult::Started) << reason.toStdString();
        ASSERT_EQ(two.Start(reason), VoiceRecorder::StartResult::Started) << reason.toStdString();
        QTest::qWait(300);
        ASSERT_TRUE(one.Stop(reason));
        ASSERT_TRUE(two.Stop(reason));
        first = one.FilePath();
        folder = QFileInfo(first).absolutePath();
        // Each recorder keeps its file in a folder of its own, not just in a file of its own.
        EXPECT_NE(QFileInfo(two.FilePath()).absolutePath(), folder);
        const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther;
        // Only the owner may touch the file, and not even the owner may execute it; the folder is
        // closed to group and others.
        EXPECT_EQ(QFileInfo(first).permissions() & (others | QFile::ExeOwner),
                  QFileDevice::Permissions());
        EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());

        // A new recording starts a new file; the old one is gone.
        ASSERT_EQ(one.Start(reason), VoiceRecorder::StartResult::Started);
        // Starting again moves to a new file and deletes the old one.
        EXPECT_NE(one.FilePath(), first);
        EXPECT_FALSE(QFile::exists(first));
        first = one.FilePath();
        // Abort deletes the current file and leaves the recorder without a path.
        one.Abort();
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(one.FilePath().isEmpty());
    }
    // The folder is checked after both recorders have been destroyed at the end of the inner
    // scope.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the private folder outlived its recorder";
}

TEST_F(VoiceRecorderSoundTest, AMicrophoneThatGoesAwayEndsTheRecordingKeepingWhatWasRecorded)
{
    QUILLA_REQUIRE_VIRTUAL_SOUND();
    struct Restore
    {
        // The destructor brings the microphone back even when an assertion ends the test early.
        ~Restore() { EXPECT_TRUE(virtualsound::RestoreMicrophone()); }
    } restore;
    VoiceRecorder recorder;
    QSignalSpy interrupted(&recorder, &VoiceRecorder::interrupted);
    QSignalSpy levels(&recorder, &VoiceRecorder::levelChanged);
    virtualsound::Tone tone(1000.0, 8.0);
    QString reason;
    ASSERT_EQ(recorder.Start(reason), VoiceRecorder::StartResult::Started) << reason.toStdString();
    // The signal may have come before wait() began, so a level already counted also passes.
    ASSERT_TRUE(levels.wait(5000) || levels.count() > 0) << "no samples came";
    QTest::qWait(1000);
    ASSERT_TRUE(virtualsound::RemoveMicrophone());
    // The interruption may have come before wait() began, which the count check covers.
    ASSERT_TRUE(interrupted.wait(10000) || interrupted.count() > 0);
    EXPECT_FALSE(recorder.IsRecording());
    // The signal's first argument carries the reason, which must not be empty.
    EXPECT_FALSE(interrupted.first().value(0).toString().isEmpty());
    int rate = 0;
    const std::vector<float> samples = virtualsound::ReadMono(recorder.FilePath(), rate);
    EXPECT_EQ(rate, 11025);
    // Half a second at 11025 Hz is 5512 samples; about a second was recorded before the microphone
    // was removed.
    EXPECT_GT(samples.size(), 11025u / 2) << "what was recorded before the loss is kept";
    EXPECT_NEAR(virtualsound::MainFrequency(samples, rate), 1000.0, 20.0);
}
