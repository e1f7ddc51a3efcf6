#pragma once

// Voice clips for the tests of the diary module: a recording made from a tone without a sound
// card, what a stored clip sounds like, and a temporary folder of the test's own (so that a
// file left in it is seen, and nothing of other programs is).

#include "../sound/VirtualSound.h"
#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace voiceclips {

// A PCM WAVE of 8-bit mono samples at 11025 Hz, as the editor records: `hz` for `seconds`.
inline bool WriteTone(const QString& path, double hz, double seconds)
{
    SF_INFO info{};
    info.samplerate = 11025;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<float> samples(static_cast<std::size_t>(seconds * 11025));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * double(i) / 11025.0));
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// The main frequency of the clip of the entry at `position` (0 when it has none).
inline double ClipFrequency(CDiaryDatabase& db, std::int32_t position)
{
    db.current_index = position;
    if (!db.ReadEntryRecord() || !db.ExtractVoiceClip()) {
        return 0.0;
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(db.ExtractedVoicePath()));
    int rate = 0;
    const std::vector<float> samples = virtualsound::ReadMono(path, rate);
    QFile::remove(path);
    return virtualsound::MainFrequency(samples, rate);
}

// TMPDIR points at a fresh folder while it lives.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder() : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~OwnTemporaryFolder()
    {
        if (m_old.isEmpty()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", m_old);
        }
    }
    QString Path() const { return m_dir.path(); }
    // Every file below the folder (recordings live in folders of their own).
    QStringList Files() const
    {
        QStringList files;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace voiceclips
