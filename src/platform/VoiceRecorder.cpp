/*
 * Drives a recording from start to finish. Start picks the default input and a format, makes a
 * private folder and file, and opens a VoiceWavWriter and a QAudioSource. Samples then flow from
 * the source's device through TakeSamples, the VoiceSampleConverter and the writer. A 100 ms timer
 * re-reads the device and watches for a stopped source, a vanished input or a long silence; each
 * of these ends the recording through EndAfterLoss. CloseSource is where the source is stopped,
 * and once it has run IsRecording is false, so later signals and polls do nothing.
 */
#include "platform/VoiceRecorder.h"

#include "platform/VoiceSampleConverter.h"
#include "platform/VoiceWavWriter.h"

#include <QAudioSource>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

namespace quilla::platform {
namespace {

// One forced format for the whole process, shared by every recorder; it is set through
// ForceDeviceFormat and read at each Start.
std::optional<QAudioFormat>& ForcedFormat()
{
    static std::optional<QAudioFormat> format;
    return format;
}

constexpr int kPollMs = 100;
// A device that delivers nothing for this long while recording has gone (a stream the sound
// system dropped without telling).
constexpr int kQuietPollsBeforeLoss = 50;
// Every fifth poll, about every 500 ms at 100 ms a poll, the list of inputs is checked even
// without a change signal.
constexpr int kPollsPerInputCheck = 5;

// Turns a source error into text for the user; NoError and any value not listed give the general
// message at the end.
QString ErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("The sound input could not be opened.");
    case QAudio::IOError:
        return QStringLiteral("The sound input failed while recording.");
    case QAudio::UnderrunError:
        return QStringLiteral("The sound input stopped delivering sound.");
    case QAudio::FatalError:
        return QStringLiteral("The sound system stopped working.");
    case QAudio::NoError:
        break;
    }
    return QStringLiteral("The sound input stopped.");
}

} // namespace

// Both children are owned by this object. A change in the input list checks at once whether the
// recording's input is still there, and only Start starts the timer.
VoiceRecorder::VoiceRecorder(QObject* parent)
    : QObject(parent), m_devices(new QMediaDevices(this)), m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &VoiceRecorder::Poll);
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, &VoiceRecorder::CheckInputs);
}

VoiceRecorder::~VoiceRecorder()
{
    // A running recording is ended and its file removed; the QTemporaryDir goes with the object
    // and takes its folder along.
    Abort();
}

bool VoiceRecorder::HasInputDevice()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

void VoiceRecorder::ForceDeviceFormat(std::optional<QAudioFormat> format)
{
    ForcedFormat() = std::move(format);
}

VoiceRecorder::StartResult VoiceRecorder::Start(QString& reason)
{
    // A second Start while recording leaves the running recording untouched.
    if (IsRecording()) {
        reason = QStringLiteral("A recording is already running.");
        return StartResult::DeviceError;
    }
    // The previous recording's file is deleted here, so whoever keeps it must take it before the
    // next Start.
    Remove();
    m_device = QMediaDevices::defaultAudioInput();
    if (m_device.isNull()) {
        reason = QStringLiteral("There is no sound input (microphone) on this computer.");
        return StartResult::NoDevice;
    }
    const QAudioFormat wanted = VoiceSampleConverter::TargetFormat();
    if (ForcedFormat()) {
        m_deviceFormat = *ForcedFormat();
    } else {
        // The voice format itself is asked for first, so a device that offers it needs no
        // conversion; otherwise the device's preferred format is converted.
        m_deviceFormat = m_device.isFormatSupported(wanted) ? wanted : m_device.preferredFormat();
    }
    m_converter = std::make_unique<VoiceSampleConverter>(m_deviceFormat);
    // A format the converter cannot handle (no channels, an unknown sample type or a rate the
    // resampler refuses) stops the start before any file is made.
    if (!m_converter->IsValid()) {
        reason = QStringLiteral("The sound input offers no format that can be recorded.");
        return StartResult::DeviceError;
    }

    // A folder of our own, so that nobody else can predict, replace or read the recording.
    if (!m_folder || !m_folder->isValid()) {
        // The folder is kept across this recorder's recordings and made again only when missing or
        // no longer valid.
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/quilla-voice-XXXXXX"));
        if (!m_folder->isValid()) {
            reason = m_folder->errorString();
            m_folder.reset();
            return StartResult::FileError;
        }
    }
    {
        // When the scope ends, the QTemporaryFile closes with auto-removal off. That leaves an
        // empty file with a unique name, which the writer reopens and truncates.
        QTemporaryFile file(m_folder->filePath(QStringLiteral("QLVXXXXXX.wav")));
        file.setAutoRemove(false);
        if (!file.open()) {
            reason = file.errorString();
            return StartResult::FileError;
        }
        m_path = file.fileName();
    }
    m_writer = std::make_unique<VoiceWavWriter>();
    if (!m_writer->Open(m_path, reason)) {
        // Deletes the empty file that the temporary-file step left.
        Remove();
        return StartResult::FileError;
    }

    // The source is a child of this object; its state changes report the errors that end a
    // recording.
    m_source = new QAudioSource(m_device, m_deviceFormat, this);
    connect(m_source, &QAudioSource::stateChanged, this, &VoiceRecorder::OnStateChanged);
    m_io = m_source->start();
    // start() can return no device without setting an error; that case is reported as an open
    // failure.
    if (m_io == nullptr || m_source->error() != QAudio::NoError) {
        reason =
            ErrorText(m_source->error() == QAudio::NoError ? QAudio::OpenError : m_source->error());
        // What was made is undone in turn: the source, then the writer, then the file.
        CloseSource();
        m_writer->Close();
        Remove();
        return StartResult::DeviceError;
    }
    // Samples are taken as soon as the device says it has them; Poll also reads in case that
    // signal does not come.
    connect(m_io, &QIODevice::readyRead, this, &VoiceRecorder::TakeSamples);
    // Counters start fresh for the new recording; the header-update mark restarts at zero samples.
    m_lastHeaderUpdate = 0;
    m_quietPolls = 0;
    m_polls = 0;
    m_peak = m_rms = 0;
    m_poll->start();
    return StartResult::Started;
}

// Samples may come without a readyRead, and a device may go without a signal (the sound
// system moves the stream elsewhere, or the list of inputs changes unannounced): look now and
// then.
void VoiceRecorder::Poll()
{
    // The count before this poll's own read; comparing against it later shows whether this poll
    // added samples.
    const qint64 before = m_writer ? m_writer->SampleCount() : 0;
    TakeSamples();
    // TakeSamples may have ended the recording through a failed write.
    if (!IsRecording()) {
        return;
    }
    // Catches a source that stopped with an error without its state change ending the recording.
    if (m_source->state() == QAudio::StoppedState && m_source->error() != QAudio::NoError) {
        EndAfterLoss(ErrorText(m_source->error()));
        return;
    }
    ++m_polls;
    if (m_polls % kPollsPerInputCheck == 0) {
        CheckInputs();
        if (!IsRecording()) {
            return;
        }
    }
    // At 100 ms a poll, 50 polls in a row that add nothing end the recording after about five
    // seconds.
    m_quietPolls = m_writer->SampleCount() == before ? m_quietPolls + 1 : 0;
    if (m_quietPolls >= kQuietPollsBeforeLoss) {
        EndAfterLoss(ErrorText(QAudio::UnderrunError));
    }
}

void VoiceRecorder::TakeSamples()
{
    // After CloseSource m_io is null, so a late call reads nothing.
    if (m_io == nullptr || !m_io->isOpen()) {
        return;
    }
    const QByteArray bytes = m_io->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    QByteArray samples;
    // The converter keeps any cut-off frame, so `samples` holds only what whole frames gave. It
    // may be empty, which Append accepts.
    m_converter->Push(bytes.constData(), bytes.size(), samples);
    QString reason;
    if (!m_writer->Append(samples, reason)) {
        // A failed write ends the recording at once; EndAfterLoss still tries to finish the file
        // with what was written.
        EndAfterLoss(QStringLiteral("The recording could not be written: %1").arg(reason));
        return;
    }
    // About once a second the header learns the size, so a crash leaves a playable file.
    if (m_writer->SampleCount() - m_lastHeaderUpdate >= VoiceWavWriter::kRate) {
        m_lastHeaderUpdate = m_writer->SampleCount();
        m_writer->UpdateHeader(reason);
    }
    // The level is that of the last piece pushed, so the meter follows the newest sound.
    m_peak = m_converter->Peak();
    m_rms = m_converter->Rms();
    emit levelChanged(m_peak, m_rms);
}

// The resampler's tail is appended before the final header, so the last samples are kept. On
// failure the file is closed without final sizes and keeps the last header that was written.
bool VoiceRecorder::FinishFile(QString& reason)
{
    QByteArray rest;
    m_converter->Finish(rest);
    // The final header is not attempted when the tail could not be written.
    const bool ok = m_writer->Append(rest, reason) && m_writer->Finish(reason);
    if (!ok) {
        m_writer->Close();
    }
    return ok;
}

bool VoiceRecorder::Stop(QString& reason)
{
    if (!IsRecording()) {
        reason = QStringLiteral("No recording is running.");
        return false;
    }
    // Reads what the device still holds before it is stopped.
    TakeSamples();
    if (!IsRecording()) { // the last samples could not be written: already reported
        reason = QStringLiteral("The recording could not be written.");
        return false;
    }
    // The source is stopped before the file is finished, so no samples arrive after the final
    // header.
    CloseSource();
    return FinishFile(reason);
}

void VoiceRecorder::Abort()
{
    // Only a running source is closed. The writer is closed and the file removed either way, even
    // a file that was already finished.
    if (IsRecording()) {
        CloseSource();
    }
    if (m_writer) {
        m_writer->Close();
    }
    Remove();
}

// Only the file goes; the private folder stays for the next recording.
void VoiceRecorder::Remove()
{
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
        m_path.clear();
    }
}

double VoiceRecorder::RecordedSeconds() const
{
    // One second per kRate samples: 22050 samples give 2.0. Before the first Start there is no
    // writer and the answer is 0.
    return m_writer ? static_cast<double>(m_writer->SampleCount()) / VoiceWavWriter::kRate : 0.0;
}

void VoiceRecorder::OnStateChanged()
{
    // Only a stop with an error ends the recording; a plain stop does nothing here.
    if (m_source != nullptr && m_source->state() == QAudio::StoppedState &&
        m_source->error() != QAudio::NoError) {
        EndAfterLoss(ErrorText(m_source->error()));
    }
}

void VoiceRecorder::CheckInputs()
{
    if (!IsRecording()) {
        return;
    }
    // The input is matched by id against the current list; not finding it ends the recording as
    // disconnected.
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    for (const QAudioDevice& input : inputs) {
        if (input.id() == m_device.id()) {
            return;
        }
    }
    EndAfterLoss(QStringLiteral("The sound input was disconnected."));
}

void VoiceRecorder::EndAfterLoss(const QString& reason)
{
    // A state change, a poll, a failed write and an input check can all report a loss. Only the
    // first one while recording ends it and emits interrupted.
    if (!IsRecording()) {
        return;
    }
    CloseSource();
    QString finishError;
    QString said = reason;
    // A failure to finish the file is added to the reason rather than replacing it.
    if (!FinishFile(finishError)) {
        said += QLatin1Char(' ') + finishError;
    }
    emit interrupted(said);
}

void VoiceRecorder::CloseSource()
{
    // The timer stops first, so no poll runs on a half-closed recording.
    m_poll->stop();
    if (m_source == nullptr) {
        return;
    }
    QAudioSource* source = m_source;
    // Clearing the members before stop() makes IsRecording false at once, so any handler reached
    // during stop() returns without acting.
    m_source = nullptr;
    m_io = nullptr;
    // Disconnecting keeps the source's signals from calling back into this object during and after
    // stop().
    source->disconnect(this);
    source->stop();
    // This may run inside one of the source's own signals.
    source->deleteLater();
}

} // namespace quilla::platform
