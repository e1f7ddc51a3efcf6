#pragma once

// Writes a voice recording as a PCM WAVE file of 8-bit unsigned mono samples at 11025 Hz,
// as the samples arrive. The header's sizes are brought up to date now and then while
// recording, so a recording cut off by a crash is still a readable file, and exactly by Finish.

#include <QFile>
#include <QString>

namespace quilla::platform {

class VoiceWavWriter
{
public:
    static constexpr int kRate = 11025;
    static constexpr qint64 kHeaderSize = 44;

    // Starts the file at `path` (an existing empty file, or a new one), writing its header.
    bool Open(const QString& path, QString& reason);
    bool Append(const QByteArray& samples, QString& reason);
    // Rewrites the header's sizes for what has been written so far; the file stays open.
    bool UpdateHeader(QString& reason);
    // Pads the data to an even length, writes the final sizes and closes the file.
    bool Finish(QString& reason);
    // Closes without finishing (the file is being thrown away).
    void Close();

    bool IsOpen() const { return m_file.isOpen(); }
    qint64 SampleCount() const { return m_samples; }

private:
    QFile m_file;
    qint64 m_samples = 0;
};

} // namespace quilla::platform
