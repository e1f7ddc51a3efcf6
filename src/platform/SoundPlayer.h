#pragma once

// Plays sound files (the reminder sound, voice clips), either waiting until the sound ends
// or in the background. Files are decoded here (GSM 6.10 WAV included) and played as 16-bit
// PCM on the default audio output. Without an output device nothing is played and nothing
// waits. One sound plays at a time: a new one stops the one before.

#include <QString>
#include <vector>

class QWidget;

namespace quilla::platform {

struct DecodedSound;

enum class SoundResult {
    Played,      // played to the end (Wait) or started (Background)
    NoDevice,    // there is no audio output; nothing was played
    FileError,   // missing or unreadable file; the file-error message was shown
    DeviceError, // the output refused the sound
};

class SoundPlayer
{
public:
    enum class Mode { Wait, Background };

    static SoundResult Play(QWidget* parent, const QString& path, Mode mode);
    // Plays samples already decoded.
    static SoundResult PlaySamples(const DecodedSound& sound, Mode mode);
    static void Stop();
    static bool IsPlaying();
    static bool HasOutputDevice();
    // What to tell the user when playing `what` ("the voice clip") gave `result`; empty when
    // there is nothing more to say (played, or the file error was already shown).
    static QString FailureText(SoundResult result, const QString& what);

    // Test seam: with it on, files are still decoded (so a bad file is reported as always)
    // but nothing reaches the audio output; every request is recorded.
    struct Request
    {
        QString path;
        Mode mode;
        SoundResult result;
    };
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const std::vector<Request>& Requests();
    static void ClearSeam();
};

} // namespace quilla::platform
