#pragma once

// "Play Voice" on the entry viewer: the entry's clip is extracted from the voice file into a
// private temporary file, decoded, and played in the background while the button reads
// "Playing...". The temporary file is removed as soon as the clip is decoded, whatever
// happens next, so no clip is left lying in the temporary folder.

#include <QObject>
#include <QTimer>
#include <cstdint>

class CCustomPropertyPage;
class DiarySession;

class ViewerVoicePlayback : public QObject
{
    Q_OBJECT
public:
    ViewerVoicePlayback(CCustomPropertyPage& page, int buttonId, DiarySession& session);
    ~ViewerVoicePlayback() override;

    // Plays the clip of the entry at that index position (nothing when it has none).
    void Play(std::int32_t position);
    // Stops a clip this button started, and the button reads "Play Voice" again.
    void Stop();
    bool IsPlaying() const { return m_playing; }

private:
    void Watch();
    void Done();

    CCustomPropertyPage& m_page;
    int m_button;
    DiarySession& m_session;
    QTimer m_watch;
    bool m_playing = false;
};
