/*
 * Runs the voice buttons of an entry page through three states kept in the flags m_recording,
 * m_hasRecording and m_listening. StartRecording opens the recorder and starts a one-second timer
 * whose Tick rewrites the record button with the elapsed time. StopRecording, or a queued
 * interrupted signal from the recorder, ends in ShowStopped, which enables Listen and Clear. When
 * the stop yields nothing usable, the file is removed and Reset brings back idle. Listen plays the
 * file in the background, and a 100 ms timer polls the player through CheckListening. Clear and
 * Abort drop the file and return to idle.
 */
#include "entries/EntryVoiceRecording.h"

#include "controls/CCustomPropertyPage.h"
#include "dialogkit/TitledMessage.h"
#include "entries/VoiceLevelMeter.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "platform/VoiceRecorder.h"

#include <QAbstractButton>
#include <cmath>

using quilla::platform::Clock;
using quilla::platform::SoundPlayer;
using quilla::platform::SoundResult;
using quilla::platform::VoiceRecorder;

namespace {

const QString kRecordText = QStringLiteral("Voice Recording");
const QString kListenText = QStringLiteral("Listen");

} // namespace

// The meter is a child of the page and stays hidden until a recording starts. The object itself is
// parented to the page, so it goes away with it. m_timer drives the elapsed-time text and
// m_listenTimer polls the playback.
EntryVoiceRecording::EntryVoiceRecording(CCustomPropertyPage& page)
    : QObject(&page), m_page(page), m_recorder(std::make_unique<VoiceRecorder>()),
      m_meter(new VoiceLevelMeter(&page))
{
    m_meter->hide();
    m_page.Item(kRecord)->setAccessibleName(kRecordText);
    m_page.Item(kListen)->setAccessibleName(kListenText);
    m_page.Item(kClear)->setAccessibleName(QStringLiteral("Clear the recording"));
    m_page.OnCommand(kRecord, [this] { PressRecord(); });
    m_page.OnCommand(kListen, [this] { Listen(); });
    m_page.OnCommand(kClear, [this] { Clear(); });
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &EntryVoiceRecording::Tick);
    m_listenTimer.setInterval(100);
    connect(&m_listenTimer, &QTimer::timeout, this, &EntryVoiceRecording::CheckListening);
    // Only the first level value, the peak, reaches the meter; the second argument is ignored.
    connect(m_recorder.get(), &VoiceRecorder::levelChanged, m_meter,
            [this](float peak, float) { m_meter->SetPeak(peak); });
    // Reported once the device's own signal has returned.
    connect(m_recorder.get(), &VoiceRecorder::interrupted, this, &EntryVoiceRecording::Interrupted,
            Qt::QueuedConnection);
}

EntryVoiceRecording::~EntryVoiceRecording()
{
    // The page is already half gone here: only the sound is stopped.
    if (m_listening) {
        SoundPlayer::Stop();
    }
}

// Only the enabled states change here. Texts, tooltips and the flags are left as they are, so
// callers that drop a recording clear m_hasRecording themselves before calling it.
void EntryVoiceRecording::Reset()
{
    m_page.Item(kRecord)->setEnabled(true);
    m_page.Item(kListen)->setEnabled(false);
    m_page.Item(kClear)->setEnabled(false);
}

// For example, 45 gives "45 seconds", 60 gives "1 minute 00 seconds" and 125 gives "2 minutes 05
// seconds"; the plural "s" appears only above one minute.
QString EntryVoiceRecording::ElapsedText(std::int64_t seconds)
{
    const int minutes = static_cast<int>(seconds / 60);
    const int rest = static_cast<int>(seconds % 60);
    if (minutes == 0) {
        return QString::asprintf("%02d seconds", rest);
    }
    return QString::asprintf("%d minute%s %02d seconds", minutes, minutes > 1 ? "s" : "", rest);
}

// In the recorded state a press does nothing, so a second recording needs "Clear" first.
// ShowStopped also disables the button in that state.
void EntryVoiceRecording::PressRecord()
{
    if (m_recording) {
        StopRecording();
    } else if (!m_hasRecording) {
        StartRecording();
    }
}

void EntryVoiceRecording::StartRecording()
{
    // Playback is ended before the device is opened.
    StopListening();
    QString reason;
    const VoiceRecorder::StartResult started = m_recorder->Start(reason);
    auto* button = m_page.Item(kRecord);
    // On failure no flag or button state changes. A missing device also leaves its tooltip on the
    // button, and the recorder's reason is appended to the warning.
    if (started != VoiceRecorder::StartResult::Started) {
        if (started == VoiceRecorder::StartResult::NoDevice) {
            button->setToolTip(QStringLiteral("No microphone found"));
        }
        TitledMessage::Warn(&m_page, QStringLiteral("Quilla Suite cannot record. %1\n\nNothing "
                                                    "was recorded.")
                                         .arg(reason));
        return;
    }
    button->setToolTip(QStringLiteral("Stop the recording"));
    m_recording = true;
    m_newRecordingSaved = false;
    m_startSeconds = Clock::NowSeconds();
    m_page.SetItemText(kRecord, ElapsedText(0));
    m_page.Item(kListen)->setEnabled(false);
    m_page.Item(kClear)->setEnabled(false);
    m_meter->SetPeak(0);
    // The meter is placed before it is shown, so it appears under the buttons' current geometry.
    PlaceMeter();
    m_meter->show();
    m_timer.start();
}

void EntryVoiceRecording::Tick()
{
    if (m_recording) {
        // A clock that steps backwards would give a negative count; the clamp shows "00 seconds"
        // instead.
        const std::int64_t elapsed =
            std::max<std::int64_t>(0, Clock::NowSeconds() - m_startSeconds);
        m_page.SetItemText(kRecord, ElapsedText(elapsed));
    }
}

void EntryVoiceRecording::StopRecording()
{
    QString reason;
    // ShowStopped runs whatever Stop returns, so the recording UI is always left. The two branches
    // below then undo the recorded state when nothing can be kept.
    const bool saved = m_recorder->Stop(reason);
    ShowStopped();
    if (saved && m_recorder->RecordedSeconds() <= 0.0) {
        // Stopped before the microphone delivered anything: there is nothing to keep.
        m_recorder->Remove();
        m_hasRecording = false;
        Reset();
        TitledMessage::Warn(&m_page, QStringLiteral("Nothing was recorded: the microphone "
                                                    "delivered no sound before the recording "
                                                    "stopped."));
        return;
    }
    // A stop that failed to save also drops the file and returns to idle, with the recorder's
    // reason in the warning.
    if (!saved) {
        m_recorder->Remove();
        m_hasRecording = false;
        Reset();
        TitledMessage::Warn(&m_page,
                            QStringLiteral("The recording could not be kept. %1").arg(reason));
    }
}

// The recorded state: the button back to its name and disabled until "Clear".
void EntryVoiceRecording::ShowStopped()
{
    // The recorded state is set unconditionally; StopRecording and Interrupted turn it back to
    // idle when nothing was kept.
    m_timer.stop();
    m_recording = false;
    m_newRecordingSaved = true;
    m_hasRecording = true;
    m_meter->hide();
    m_page.SetItemText(kRecord, kRecordText);
    m_page.Item(kRecord)->setToolTip(QString());
    m_page.Item(kRecord)->setEnabled(false);
    m_page.Item(kListen)->setEnabled(true);
    m_page.Item(kClear)->setEnabled(true);
}

// The signal is queued, so it can arrive after the user has already stopped or aborted; the guard
// ignores it then. The length is read before ShowStopped. For example, 12.6 seconds is reported as
// "(13 seconds)" through lround.
void EntryVoiceRecording::Interrupted(const QString& reason)
{
    if (!m_recording) {
        return;
    }
    const double seconds = m_recorder->RecordedSeconds();
    ShowStopped();
    if (seconds <= 0.0) {
        m_recorder->Remove();
        m_hasRecording = false;
        Reset();
        TitledMessage::Warn(&m_page, QStringLiteral("The recording stopped. %1\n\nNothing was "
                                                    "recorded.")
                                         .arg(reason));
        return;
    }
    TitledMessage::Warn(&m_page,
                        QStringLiteral("The recording stopped. %1\n\nWhat was recorded until then "
                                       "(%2 seconds) is kept, and is saved with the entry.")
                            .arg(reason)
                            .arg(static_cast<int>(std::lround(seconds))));
}

void EntryVoiceRecording::Listen()
{
    // Nothing is played while recording or when there is no file.
    if (!m_hasRecording || m_recording) {
        return;
    }
    m_page.SetItemText(kListen, QStringLiteral("Playing"));
    const SoundResult result =
        SoundPlayer::Play(&m_page, m_recorder->FilePath(), SoundPlayer::Mode::Background);
    if (result == SoundResult::Played) {
        // Played in the background: the window stays usable, the text returns at the end.
        m_listening = true;
        m_listenTimer.start();
        // An immediate check resets the text at once when the sound has already ended, instead of
        // waiting 100 ms.
        CheckListening();
        return;
    }
    // A failed play puts the text back; an empty failure text means no warning is shown.
    m_page.SetItemText(kListen, kListenText);
    if (const QString text = SoundPlayer::FailureText(result, QStringLiteral("the recording"));
        !text.isEmpty()) {
        TitledMessage::Warn(&m_page, text);
    }
}

// Polled every 100 ms while listening; it only restores the text once the player reports that
// nothing is playing.
void EntryVoiceRecording::CheckListening()
{
    if (!SoundPlayer::IsPlaying()) {
        m_listenTimer.stop();
        m_listening = false;
        m_page.SetItemText(kListen, kListenText);
    }
}

// Does nothing unless this object started the playback; otherwise it stops the player as well as
// the polling.
void EntryVoiceRecording::StopListening()
{
    if (m_listening) {
        m_listenTimer.stop();
        m_listening = false;
        SoundPlayer::Stop();
        m_page.SetItemText(kListen, kListenText);
    }
}

void EntryVoiceRecording::Clear()
{
    // A running recording cannot be cleared; it has to be stopped or aborted first.
    if (m_recording) {
        return;
    }
    StopListening();
    m_recorder->Remove();
    m_hasRecording = false;
    m_newRecordingSaved = false;
    Reset();
}

// Returns true at once when not recording. A No keeps the recording running and returns false, and
// a Yes aborts it.
bool EntryVoiceRecording::ConfirmLeaving()
{
    if (!m_recording) {
        return true;
    }
    if (!TitledMessage::Ask(&m_page, QStringLiteral("You are still recording voice! Do you wish "
                                                    "to abort the recording and discard "
                                                    "recorded data?"))) {
        return false;
    }
    Abort();
    return true;
}

// Unlike Clear, this also works during a recording. It restores the record button's name and
// tooltip, which a running recording had replaced.
void EntryVoiceRecording::Abort()
{
    StopListening();
    m_timer.stop();
    m_recorder->Abort();
    m_recording = false;
    m_hasRecording = false;
    m_newRecordingSaved = false;
    m_meter->hide();
    m_page.SetItemText(kRecord, kRecordText);
    m_page.Item(kRecord)->setToolTip(QString());
    Reset();
}

// The path is returned only while a recording exists. m_newRecordingSaved mirrors that, so an
// empty string means the entry's existing clip stays.
QString EntryVoiceRecording::RecordingToStore()
{
    StopListening();
    m_newRecordingSaved = m_hasRecording;
    return m_newRecordingSaved ? m_recorder->FilePath() : QString();
}

// For example, with Listen's bottom at 100 and the frame's bottom at 120, room is 20 and height is
// 10, so the meter spans y 106..115. Without a frame, room is 12 and height is 6. The width runs
// from Listen's left to Clear's right, both included.
void EntryVoiceRecording::PlaceMeter()
{
    // Under "Listen" and "Clear", inside the "Voice" frame.
    const QRect listen = m_page.Item(kListen)->geometry();
    const QRect clear = m_page.Item(kClear)->geometry();
    QWidget* frame = m_page.Item(kFrame);
    const int bottom = frame != nullptr ? frame->geometry().bottom() : listen.bottom() + 12;
    const int room = std::max(6, bottom - listen.bottom());
    const int height = std::max(4, room / 2);
    m_meter->setGeometry(listen.left(), listen.bottom() + (room - height) / 2 + 1,
                         clear.right() - listen.left() + 1, height);
    m_meter->raise();
}
