/*
 * Plays an entry's voice clip in the background and keeps the button's text in step with it. Play
 * stops any clip first, reads the entry record, extracts the clip to a file, starts SoundPlayer
 * and removes the file. A 100 ms timer then calls Watch until the player stops. Done is the one
 * place that stops the timer, clears m_playing and restores "Play Voice". Stop and the destructor
 * stop the player only when m_playing shows this object started it.
 */
#include "entries/ViewerVoicePlayback.h"

#include "controls/CCustomPropertyPage.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "platform/SoundPlayer.h"
#include "platform/TemporaryFile.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QFile>

using quilla::platform::SoundPlayer;
using quilla::platform::SoundResult;

namespace {

const QString kPlayText = QStringLiteral("Play Voice");

} // namespace

ViewerVoicePlayback::ViewerVoicePlayback(CCustomPropertyPage& page, int buttonId,
                                         DiarySession& session)
    : QObject(&page), m_page(page), m_button(buttonId), m_session(session)
{
    // Polling every 100 ms puts "Play Voice" back on the button within about a tenth of a second
    // of the clip ending.
    m_watch.setInterval(100);
    connect(&m_watch, &QTimer::timeout, this, &ViewerVoicePlayback::Watch);
}

ViewerVoicePlayback::~ViewerVoicePlayback()
{
    if (m_playing) {
        SoundPlayer::Stop();
    }
}

void ViewerVoicePlayback::Play(std::int32_t position)
{
    // Stopping first means a second press restarts playback instead of overlapping it; it also
    // resets the button.
    Stop();
    if (position < 0 || !m_session.IsSelected()) {
        return;
    }
    QString path;
    {
        BusyCursor wait;
        CDiaryDatabase db = m_session.Storage();
        db.current_index = position;
        if (!db.ReadEntryRecord() || !db.entry.HasVoice()) {
            return;
        }
        // A failed extraction was reported by the storage and leaves no file.
        if (!db.ExtractVoiceClip() || db.ExtractedVoicePath().empty()) {
            return;
        }
        // decodeName turns the local 8-bit file name into a QString.
        path = QFile::decodeName(QByteArray::fromStdString(db.ExtractedVoicePath()));
    }
    m_page.SetItemText(m_button, QStringLiteral("Playing..."));
    SoundResult result;
    {
        BusyCursor wait;
        // The clip is decoded into memory here, so its file can go at once.
        result = SoundPlayer::Play(&m_page, path, SoundPlayer::Mode::Background);
    }
    // The file is removed whatever the play result was.
    quilla::platform::TemporaryFile::Remove(path);
    // Only Played starts the watch; Watch runs at once in case the clip has already ended.
    if (result == SoundResult::Played) {
        m_playing = true;
        m_watch.start();
        Watch();
        return;
    }
    // Every other result resets the button; a warning shows only when FailureText returns
    // non-empty text.
    Done();
    if (const QString text = SoundPlayer::FailureText(result, QStringLiteral("the voice clip"));
        !text.isEmpty()) {
        TitledMessage::Warn(&m_page, text);
    }
}

void ViewerVoicePlayback::Watch()
{
    if (!SoundPlayer::IsPlaying()) {
        Done();
    }
}

void ViewerVoicePlayback::Stop()
{
    if (m_playing) {
        SoundPlayer::Stop();
    }
    Done();
}

void ViewerVoicePlayback::Done()
{
    m_watch.stop();
    m_playing = false;
    m_page.SetItemText(m_button, kPlayText);
}
