#pragma once

// The voice buttons of the entry editor's first page: "Voice Recording" starts a recording
// and, showing the elapsed time, stops it; "Listen" plays it back without holding the window;
// "Clear" throws it away. A level meter shows beside the buttons while recording.
//
// States: idle (recording possible) -> recording -> recorded (Listen and Clear) -> idle by
// Clear. The recording lives in the recorder's private file until "Save" hands it to the list
// window (RecordingToStore); discarding the editor, or leaving the page with a Yes to the
// question, drops it and closes the device at once.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class CCustomPropertyPage;
class VoiceLevelMeter;

namespace quilla::platform {
class VoiceRecorder;
}

class EntryVoiceRecording : public QObject
{
    Q_OBJECT
public:
    // Control ids on the page.
    enum { kRecord = 2112, kClear = 2113, kListen = 2114, kFrame = 2738, kTimerId = 999 };

    explicit EntryVoiceRecording(CCustomPropertyPage& page);
    ~EntryVoiceRecording() override;

    // The page opens: recording possible, nothing to listen to or clear.
    void Reset();

    bool IsRecording() const { return m_recording; }
    bool HasRecording() const { return m_hasRecording; }
    // Leaving the page (another page, or "Save"): during a recording asks whether to abort it;
    // false when the user stays (the recording goes on).
    bool ConfirmLeaving();
    // Stops a running recording or playback and throws the recording away.
    void Abort();
    // "Save": the file of the new recording for the voice clip store, or empty when there is
    // none (the entry keeps the clip it has).
    QString RecordingToStore();

    // The text of the record button after so many seconds of recording.
    static QString ElapsedText(std::int64_t seconds);

    quilla::platform::VoiceRecorder* Recorder() const { return m_recorder.get(); }
    VoiceLevelMeter* Meter() const { return m_meter; }

private:
    void PressRecord();
    void StartRecording();
    void StopRecording();
    void Tick();
    void Listen();
    void CheckListening();
    void Clear();
    void Interrupted(const QString& reason);
    void ShowStopped();
    void PlaceMeter();
    void StopListening();

    CCustomPropertyPage& m_page;
    std::unique_ptr<quilla::platform::VoiceRecorder> m_recorder;
    VoiceLevelMeter* m_meter;
    QTimer m_timer;       // once a second while recording
    QTimer m_listenTimer; // watches the playback of "Listen"
    bool m_recording = false;
    bool m_hasRecording = false;
    bool m_newRecordingSaved = false;
    bool m_listening = false;
    std::int64_t m_startSeconds = 0;
};
