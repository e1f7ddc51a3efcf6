/*
 * Turns a sound file into interleaved 16-bit samples. It first opens the file with QFile only to
 * get a readable failure reason. It then opens the file with libsndfile, checks the header and
 * reads every frame. On any failure the output is left empty and reason is set.
 */
#include "platform/SoundDecoder.h"

#include <QFile>
#include <sndfile.h>

namespace quilla::platform {

bool SoundDecoder::Decode(const QString& path, DecodedSound& sound, QString& reason)
{
    // Resets the output so that a failed call never leaves data from an earlier call in the
    // caller's object.
    sound = DecodedSound{};
    // Ask the file system first: its reasons ("Permission denied") are clearer than
    // libsndfile's.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        reason = probe.errorString();
        return false;
    }
    probe.close();

    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) {
        // With a null handle, sf_strerror reports why the last sf_open failed.
        reason = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    bool ok = true;
    if (info.channels <= 0 || info.samplerate <= 0) {
        reason = QStringLiteral("The sound file has no channels or no sample rate.");
        ok = false;
    } else if (info.frames < 0 || info.frames > kMaxSamples / info.channels) {
        reason = QStringLiteral("The sound file is too long to play.");
        ok = false;
    } else {
        sound.sampleRate = info.samplerate;
        sound.channels = info.channels;
        sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
        // sf_readf_short counts whole frames and converts any encoding libsndfile reads into
        // 16-bit samples.
        const sf_count_t got = sf_readf_short(file, sound.samples.data(), info.frames);
        if (got < 0) {
            reason = QString::fromLocal8Bit(sf_strerror(file));
            ok = false;
        } else {
            // A truncated file plays what it holds.
            sound.samples.resize(static_cast<std::size_t>(got * info.channels));
        }
    }
    // Reached on every path after a successful sf_open, so the handle is always closed.
    sf_close(file);
    if (!ok) {
        sound = DecodedSound{};
    }
    return ok;
}

} // namespace quilla::platform
