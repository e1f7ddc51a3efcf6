/*
 * Writes the WAVE file in stages. Open writes a header that claims no data, and Append adds sample
 * bytes and counts them. UpdateHeader or Finish rewrite the header at the file's start with the
 * current count. Header builds all 44 bytes from the sample count alone, since rate, channels and
 * sample size are fixed. Only Finish adds the pad byte and closes the file after the final sizes.
 */
#include "platform/VoiceWavWriter.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstring>

namespace quilla::platform {
namespace {

// The 44-byte header of a PCM WAVE with `dataBytes` sample bytes (plus the pad byte that
// a chunk of odd length carries).
std::array<char, VoiceWavWriter::kHeaderSize> Header(std::uint32_t dataBytes)
{
    // Starts all zero, so every byte not set below is zero.
    std::array<char, VoiceWavWriter::kHeaderSize> h{};
    const auto put32 = [&h](int at, std::uint32_t v) {
        qToLittleEndian<std::uint32_t>(v, h.data() + at);
    };
    const auto put16 = [&h](int at, std::uint16_t v) {
        qToLittleEndian<std::uint16_t>(v, h.data() + at);
    };
    const std::uint32_t pad = dataBytes & 1U;
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes: 1001 sample bytes give 4 + 24 + (8
    // + 1001 + 1) = 1038.
    put32(4, 4 + (8 + 16) + (8 + dataBytes + pad));
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, VoiceWavWriter::kRate);
    put32(28, VoiceWavWriter::kRate); // bytes per second: one byte a sample
    put16(32, 1);                     // block alignment
    put16(34, 8);                     // bits per sample
    std::memcpy(h.data() + 36, "data", 4);
    // The data size counts the samples only, not the pad byte.
    put32(40, dataBytes);
    return h;
}

} // namespace

bool VoiceWavWriter::Open(const QString& path, QString& reason)
{
    // The count restarts so one writer can be opened again.
    m_samples = 0;
    m_file.setFileName(path);
    // Truncate empties a file that already exists.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reason = m_file.errorString();
        return false;
    }
    const auto header = Header(0);
    if (m_file.write(header.data(), kHeaderSize) != kHeaderSize) {
        reason = m_file.errorString();
        m_file.close();
        return false;
    }
    return true;
}

bool VoiceWavWriter::Append(const QByteArray& samples, QString& reason)
{
    if (samples.isEmpty()) {
        return true;
    }
    // The data chunk's size field has 32 bits; some 100 hours of voice fill it.
    if (m_samples + samples.size() > qint64{0x7FFFFFF0}) {
        reason = QStringLiteral("The recording has reached the largest size a WAVE file holds.");
        return false;
    }
    // A short write is a failure, and the piece is not counted, so the header never claims a
    // partly written piece.
    if (m_file.write(samples) != samples.size()) {
        reason = m_file.errorString();
        return false;
    }
    m_samples += samples.size();
    return true;
}

bool VoiceWavWriter::UpdateHeader(QString& reason)
{
    // The write position is saved and restored, so later appends follow the samples rather than
    // overwrite the header. The flush sends the new header to the file.
    const qint64 end = m_file.pos();
    const auto header = Header(static_cast<std::uint32_t>(m_samples));
    const bool ok = m_file.seek(0) && m_file.write(header.data(), kHeaderSize) == kHeaderSize &&
                    m_file.seek(end) && m_file.flush();
    if (!ok) {
        reason = m_file.errorString();
    }
    return ok;
}

bool VoiceWavWriter::Finish(QString& reason)
{
    if (!m_file.isOpen()) {
        reason = QStringLiteral("The recording file is not open.");
        return false;
    }
    bool ok = true;
    // An odd count gets one zero pad byte; m_samples stays as it is, so the data size still leaves
    // the pad out.
    if ((m_samples & 1) != 0) {
        ok = m_file.write("\0", 1) == 1;
    }
    ok = ok && UpdateHeader(reason);
    // Falls back to the file's own error when no step set a reason.
    if (!ok && reason.isEmpty()) {
        reason = m_file.errorString();
    }
    // The file is closed whether or not finishing worked.
    m_file.close();
    return ok;
}

void VoiceWavWriter::Close()
{
    m_file.close();
}

} // namespace quilla::platform
