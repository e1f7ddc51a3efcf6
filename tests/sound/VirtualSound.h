#pragma once

// For tests run on the virtual sound card that tests/sound/virtual-sound.sh starts: whether it
// is there, a tone played into its sink (which its microphone hears), the microphone taken
// away and given back, and the main frequency of recorded samples.

#include <QAudioSink>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QString>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <sndfile.h>
#include <vector>

namespace virtualsound {

// Empty when the card is ready, otherwise why it is not.
inline QString Unavailable()
{
    const QString dir = qEnvironmentVariable("QUILLA_VIRTUAL_SOUND");
    if (dir.isEmpty()) {
        return QStringLiteral("QUILLA_VIRTUAL_SOUND is not set (run the test through ctest)");
    }
    QFile reason(dir + QStringLiteral("/unavailable"));
    if (reason.open(QIODevice::ReadOnly)) {
        return QString::fromLocal8Bit(reason.readAll()).trimmed();
    }
    if (!QFile::exists(dir + QStringLiteral("/native"))) {
        return QStringLiteral("the sound server is not running at ") + dir;
    }
    if (QMediaDevices::audioInputs().isEmpty() || QMediaDevices::audioOutputs().isEmpty()) {
        return QStringLiteral("the sound server offers no microphone or no output");
    }
    return {};
}

#define QUILLA_REQUIRE_VIRTUAL_SOUND()                                                             \
    do {                                                                                           \
        const QString why = virtualsound::Unavailable();                                           \
        if (!why.isEmpty()) {                                                                      \
            GTEST_SKIP() << "No virtual sound card: " << why.toStdString();                        \
        }                                                                                          \
    } while (false)

inline bool Pactl(const QStringList& args, QString* output = nullptr)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), args);
    if (!pactl.waitForFinished(10000)) {
        pactl.kill();
        pactl.waitForFinished();
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    }
    return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// Takes the microphone away, as when a headset is unplugged.
inline bool RemoveMicrophone()
{
    QString modules;
    if (!Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")},
               &modules)) {
        return false;
    }
    bool removed = false;
    for (const QString& line : modules.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("module-remap-source"))) {
            removed =
                Pactl({QStringLiteral("unload-module"), line.section(QLatin1Char('\t'), 0, 0)});
        }
    }
    return removed;
}

// Gives the microphone back (for the tests that come next).
inline bool RestoreMicrophone()
{
    QString sources;
    Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")}, &sources);
    if (!sources.contains(QLatin1String("vmic")) &&
        !Pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                QStringLiteral("master=vsink.monitor"), QStringLiteral("source_name=vmic")})) {
        return false;
    }
    return Pactl({QStringLiteral("set-default-source"), QStringLiteral("vmic")});
}

// A sine tone on the default output for as long as it lives (or `seconds`).
class Tone
{
public:
    Tone(double hz, double seconds, double amplitude = 0.5)
    {
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const auto frames = static_cast<qsizetype>(seconds * format.sampleRate());
        m_data.resize(frames * 2);
        auto* samples = reinterpret_cast<std::int16_t*>(m_data.data());
        for (qsizetype i = 0; i < frames; ++i) {
            samples[i] = static_cast<std::int16_t>(std::lround(
                amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * double(i) / 44100.0)));
        }
        m_buffer.setData(m_data);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        m_sink->start(&m_buffer);
    }
    ~Tone() { m_sink->stop(); }
    bool Started() const { return m_sink->error() == QAudio::NoError; }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

// The samples of a sound file (any kind libsndfile reads), mixed to one channel.
inline std::vector<float> ReadMono(const QString& path, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) {
        rate = 0;
        return {};
    }
    rate = info.samplerate;
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    std::vector<float> mono(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            sum += all[f * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        }
        mono[f] = sum / static_cast<float>(info.channels);
    }
    return mono;
}

// The loudest frequency of the samples' loud part (one second at most), by a discrete Fourier
// transform in 2 Hz steps; 0 when the samples are silent.
inline double MainFrequency(const std::vector<float>& samples, int rate, double threshold = 0.05)
{
    std::size_t start = 0;
    while (start < samples.size() && std::fabs(samples[start]) < threshold) {
        ++start;
    }
    start += static_cast<std::size_t>(rate / 20); // past the tone's onset
    if (start >= samples.size() || rate <= 0) {
        return 0.0;
    }
    const std::size_t length = std::min(samples.size() - start, static_cast<std::size_t>(rate));
    double bestHz = 0;
    double best = 0;
    for (double hz = 100; hz < rate / 2.0 - 100; hz += 2) {
        const double w = 2.0 * std::numbers::pi * hz / rate;
        double re = 0;
        double im = 0;
        for (std::size_t i = 0; i < length; ++i) {
            re += samples[start + i] * std::cos(w * double(i));
            im -= samples[start + i] * std::sin(w * double(i));
        }
        const double power = re * re + im * im;
        if (power > best) {
            best = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

inline double Rms(const std::vector<float>& samples)
{
    double energy = 0;
    for (float v : samples) {
        energy += double(v) * v;
    }
    return samples.empty() ? 0.0 : std::sqrt(energy / double(samples.size()));
}

} // namespace virtualsound
