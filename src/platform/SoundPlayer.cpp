/*
 * Plays one sound at a time on the default audio output. Play decodes a file and shows the
 * file-error message on failure, then hands the samples to PlaySamples. PlaySamples stops the
 * current sound, adapts the format to the device and starts a Playback, which owns the bytes, a
 * QBuffer over them and a QAudioSink child. g_current is the only shared playback state. Discard
 * clears it and defers deletion, and a stateChanged handler discards each playback when it ends.
 * In Wait mode a nested event loop runs until the sound ends, is replaced, or a timeout passes.
 * With the seam on, requests are recorded instead.
 */
#include "platform/SoundPlayer.h"

#include "platform/FileErrorMessage.h"
#include "platform/SoundDecoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <cstring>

namespace quilla::platform {
namespace {

// Test state. When enabled, Play records every request, and PlaySamples returns Played without
// touching any audio device.
struct Seam
{
    bool enabled = false;
    std::vector<SoundPlayer::Request> requests;
};

Seam& TheSeam()
{
    // A function-local static, built on first use.
    static Seam seam;
    return seam;
}

// The sample format is always Int16, because the decoder produces 16-bit samples.
QAudioFormat FormatOf(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The sound in a format the device takes: as it is when the device accepts it, otherwise
// resampled (nearest sample) and remixed to the device's preferred rate and channel count.
bool FitToDevice(const DecodedSound& sound, const QAudioDevice& device, QAudioFormat& format,
                 QByteArray& bytes)
{
    // First tries the decoded rate and channel count as they are. Then the bytes are a straight
    // copy of the samples.
    format = FormatOf(sound.sampleRate, sound.channels);
    if (device.isFormatSupported(format)) {
        bytes.resize(static_cast<qsizetype>(sound.samples.size() * sizeof(std::int16_t)));
        std::memcpy(bytes.data(), sound.samples.data(), static_cast<std::size_t>(bytes.size()));
        return true;
    }
    const QAudioFormat preferred = device.preferredFormat();
    // Keeps the device's preferred rate and channels but forces Int16, the only sample format the
    // conversion below writes.
    format = FormatOf(preferred.sampleRate(), preferred.channelCount());
    if (!device.isFormatSupported(format) || format.channelCount() <= 0) {
        return false;
    }
    const std::int64_t inFrames = sound.Frames();
    // Scales the length by the rate ratio: 22050 frames at 22050 Hz become 22050 * 48000 / 22050 =
    // 48000 frames. The integer division rounds down.
    const std::int64_t outFrames = inFrames * format.sampleRate() / sound.sampleRate;
    const int outChannels = format.channelCount();
    std::vector<std::int16_t> out(static_cast<std::size_t>(outFrames * outChannels));
    for (std::int64_t frame = 0; frame < outFrames; ++frame) {
        // Nearest source frame, rounded down: output frame 3 at 48000 Hz from 22050 Hz gives 3 *
        // 22050 / 48000 = 1. Because frame stays below outFrames, source stays below inFrames.
        const std::int64_t source = frame * sound.sampleRate / format.sampleRate();
        const std::int16_t* in = &sound.samples[static_cast<std::size_t>(source * sound.channels)];
        // The average of all input channels is used only for output channels the input lacks. Mono
        // to stereo copies the one channel and then repeats the average, which equals it. Stereo
        // to mono keeps only channel 0.
        int mono = 0;
        for (int c = 0; c < sound.channels; ++c) {
            mono += in[c];
        }
        mono /= sound.channels;
        for (int c = 0; c < outChannels; ++c) {
            out[static_cast<std::size_t>(frame * outChannels + c)] =
                c < sound.channels ? in[c] : static_cast<std::int16_t>(mono);
        }
    }
    bytes.resize(static_cast<qsizetype>(out.size() * sizeof(std::int16_t)));
    std::memcpy(bytes.data(), out.data(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// One sound on its way to the output. Lives until the sound ends or is stopped.
class Playback : public QObject
{
public:
    // buffer_ reads from data_. The sink is a child of this object, so it is deleted with the
    // playback.
    Playback(const QAudioDevice& device, const QAudioFormat& format, QByteArray bytes)
        : data_(std::move(bytes))
    {
        buffer_.setData(data_);
        buffer_.open(QIODevice::ReadOnly);
        sink_ = new QAudioSink(device, format, this);
    }

    // Pull mode: the sink reads the buffer itself. Returns false when the sink reports an error or
    // stops at once.
    bool Start()
    {
        sink_->start(&buffer_);
        return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }

    // Idle means the buffer ran dry, which is the end of the sound. Stopped follows stop() or an
    // error.
    bool Finished() const
    {
        return sink_->state() == QAudio::IdleState || sink_->state() == QAudio::StoppedState;
    }

    void Stop() { sink_->stop(); }
    QAudioSink* Sink() const { return sink_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QAudioSink* sink_ = nullptr;
};

// The one playback in progress, or null. Only PlaySamples sets it, and only Discard clears it.
Playback* g_current = nullptr;

// Clears g_current only when it is this playback. Deletion is deferred with deleteLater because
// Discard can run inside a handler of this playback's own sink. Stop may emit stateChanged and
// re-enter Discard for the same playback; by then g_current is already null.
void Discard(Playback* playback)
{
    if (playback == nullptr) {
        return;
    }
    if (g_current == playback) {
        g_current = nullptr;
    }
    playback->Stop();
    playback->deleteLater();
}

} // namespace

// With the seam on, the file is still decoded, so a bad file still shows its message and gives
// FileError. A good file gives Played without PlaySamples being called. Each call is recorded with
// its result.
SoundResult SoundPlayer::Play(QWidget* parent, const QString& path, Mode mode)
{
    DecodedSound sound;
    QString reason;
    SoundResult result = SoundResult::Played;
    if (!SoundDecoder::Decode(path, sound, reason)) {
        FileErrorMessage::Show(parent, path, reason);
        result = SoundResult::FileError;
    } else if (!TheSeam().enabled) {
        result = PlaySamples(sound, mode);
    }
    if (TheSeam().enabled) {
        TheSeam().requests.push_back({path, mode, result});
    }
    return result;
}

SoundResult SoundPlayer::PlaySamples(const DecodedSound& sound, Mode mode)
{
    // Stops the earlier sound first, so even the seam, no-device and empty-sound returns end what
    // was playing.
    Stop();
    if (TheSeam().enabled) {
        return SoundResult::Played;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return SoundResult::NoDevice;
    }
    // An empty sound counts as played, and nothing is started.
    if (sound.samples.empty()) {
        return SoundResult::Played;
    }
    QAudioFormat format;
    QByteArray bytes;
    if (!FitToDevice(sound, device, format, bytes)) {
        return SoundResult::DeviceError;
    }
    // The initialiser runs once, the first time a sound reaches this point. If no application
    // object exists then, the quit hook is never installed.
    static const bool stopsAtQuit = [] {
        // A sink still playing when the program ends would outlive the sound server's
        // connection; stop it while everything is still there.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { SoundPlayer::Stop(); });
        }
        return true;
    }();
    (void)stopsAtQuit;
    // Created without a parent. Its life ends only through Discard.
    auto* playback = new Playback(device, format, std::move(bytes));
    if (!playback->Start()) {
        Discard(playback);
        return SoundResult::DeviceError;
    }
    // Set only after a successful start, so a failed playback never becomes current.
    g_current = playback;
    // Connected with playback as context, so the handler is dropped when the playback is deleted.
    // In both modes this discards the playback once it ends.
    QObject::connect(playback->Sink(), &QAudioSink::stateChanged, playback, [playback] {
        if (playback->Finished()) {
            Discard(playback);
        }
    });
    // Returns at once. The playback lives on through g_current and the finish handler.
    if (mode == Mode::Background) {
        return SoundResult::Played;
    }
    // Wait for the end without taking user input meanwhile; a silent or stuck output must
    // not hold the program, so the wait ends two seconds after the sound should have.
    QEventLoop loop;
    // Connected after the Discard handler, so it runs second. At the end of the sound, g_current
    // has already been cleared, and a replacing sound's Stop also makes the check true.
    QObject::connect(playback->Sink(), &QAudioSink::stateChanged, &loop, [playback, &loop] {
        if (g_current != playback || playback->Finished()) {
            loop.quit();
        }
    });
    // A sound of 3500 ms gives a 5500 ms limit. The timer belongs to the loop, so it cannot fire
    // after the loop is gone.
    QTimer::singleShot(static_cast<int>(sound.DurationMs()) + 2000, &loop, &QEventLoop::quit);
    // Skips the wait when the sound already ended or was discarded during start; otherwise the
    // loop would run until the timer.
    if (g_current == playback && !playback->Finished()) {
        // Clicks and keys are held back, but timers and audio signals are still delivered.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Still current only after the timeout. Stopping here keeps a stuck sound from going on after
    // Wait returns, which still reports Played.
    if (g_current == playback) {
        Stop();
    }
    return SoundResult::Played;
}

QString SoundPlayer::FailureText(SoundResult result, const QString& what)
{
    // Only NoDevice and DeviceError produce text. FileError is empty because Play has already
    // shown the file message.
    switch (result) {
    case SoundResult::NoDevice:
        return QStringLiteral("There is no sound output on this computer: %1 cannot be played.")
            .arg(what);
    case SoundResult::DeviceError:
        return QStringLiteral("The sound output refused to play %1.").arg(what);
    case SoundResult::Played:
    case SoundResult::FileError:
        break;
    }
    return {};
}

void SoundPlayer::Stop()
{
    Discard(g_current);
}

bool SoundPlayer::IsPlaying()
{
    // Also false for a playback that has ended but whose finish handler has not run yet.
    return g_current != nullptr && !g_current->Finished();
}

bool SoundPlayer::HasOutputDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void SoundPlayer::SetSeamEnabled(bool enabled)
{
    // Turning it off keeps the recorded requests.
    TheSeam().enabled = enabled;
}

bool SoundPlayer::SeamEnabled()
{
    return TheSeam().enabled;
}

const std::vector<SoundPlayer::Request>& SoundPlayer::Requests()
{
    return TheSeam().requests;
}

void SoundPlayer::ClearSeam()
{
    // Empties the record but leaves the seam on or off as it was.
    TheSeam().requests.clear();
}

} // namespace quilla::platform
