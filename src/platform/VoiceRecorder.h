#pragma once

// Records the default audio input into a private temporary PCM WAVE file of 8-bit mono
// samples at 11025 Hz: asked of the device as it is, or converted from what the device gives.
//
// The file lies in a folder only this user can enter, made for this recorder with a unique
// name, and is itself readable by the user only. The folder and whatever is still in it go
// with the recorder; a recording handed on for storing is taken from it by whoever stores it.
//
// Everything happens on the caller's thread without waiting: samples are taken as the device
// delivers them. When the device stops with an error or disappears, the recording ends there,
// the file keeps what was recorded, and interrupted() says so.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;
class QMediaDevices;
class QTemporaryDir;
class QTimer;

namespace quilla::platform {

class VoiceSampleConverter;
class VoiceWavWriter;

class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    enum class StartResult {
        Started,
        NoDevice,    // no audio input on this computer
        DeviceError, // the input refused to start
        FileError,   // the recording file could not be made
    };

    explicit VoiceRecorder(QObject* parent = nullptr);
    ~VoiceRecorder() override; // aborts a running recording

    static bool HasInputDevice();

    // Starts a new recording into a new file; `reason` tells why not.
    StartResult Start(QString& reason);
    // Ends the recording and completes the file; false (with the reason) when the file could
    // not be completed. The file stays either way.
    bool Stop(QString& reason);
    // Ends the recording and removes its file.
    void Abort();
    // Removes the last recording's file.
    void Remove();

    bool IsRecording() const { return m_source != nullptr; }
    // The last recording's file (also while it runs); empty after Abort and Remove.
    QString FilePath() const { return m_path; }
    // Seconds of sound in the file so far.
    double RecordedSeconds() const;
    float Peak() const { return m_peak; }
    float Rms() const { return m_rms; }
    // The format the device is recording in.
    QAudioFormat DeviceFormat() const { return m_deviceFormat; }

    // Test seam: records in this format as if the device did not offer the voice format.
    static void ForceDeviceFormat(std::optional<QAudioFormat> format);

signals:
    void levelChanged(float peak, float rms);
    // The recording ended by itself (the input went away or failed, or the file could not be
    // written); the file keeps what was recorded until then.
    void interrupted(const QString& reason);

private:
    void Poll();
    void TakeSamples();
    void CheckInputs();
    void OnStateChanged();
    void EndAfterLoss(const QString& reason);
    void CloseSource();
    bool FinishFile(QString& reason);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    QAudioDevice m_device;
    QAudioFormat m_deviceFormat;
    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    std::unique_ptr<VoiceSampleConverter> m_converter;
    std::unique_ptr<VoiceWavWriter> m_writer;
    QString m_writeError;
    QMediaDevices* m_devices = nullptr;
    QTimer* m_poll = nullptr;
    qint64 m_lastHeaderUpdate = 0;
    int m_polls = 0;
    int m_quietPolls = 0; // polls in a row without a sample from the device
    float m_peak = 0;
    float m_rms = 0;
};

} // namespace quilla::platform
