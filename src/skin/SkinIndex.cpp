/*
 * Keeps an index file as exactly 164 raw bytes and reads or writes fields in place. Numbers are
 * little-endian 32-bit words, colours are words with red in the low byte, and the author is
 * zero-terminated Latin-1 in bytes 60 to 91.
 */
#include "skin/SkinIndex.h"

SkinIndex::SkinIndex() : m_bytes(kSize, '\0')
{
}

SkinIndex::SkinIndex(const QByteArray& bytes) : m_bytes(bytes.left(kSize))
{
    if (m_bytes.size() < kSize) {
        m_bytes.append(QByteArray(kSize - m_bytes.size(), '\0'));
    }
}

quint32 SkinIndex::Field(int offset) const
{
    // An offset whose four bytes would pass byte 163 reads as 0: 160 is the last valid field, and
    // 161 is refused.
    if (offset < 0 || offset + 4 > kSize) {
        return 0;
    }
    quint32 value = 0;
    // Bytes are taken from the highest down: 11 22 33 00 at the offset give 0x00332211.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<quint8>(m_bytes[offset + i]);
    }
    return value;
}

void SkinIndex::SetField(int offset, quint32 value)
{
    if (offset < 0 || offset + 4 > kSize) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

QColor SkinIndex::Colour(SkinColour entry) const
{
    return FromColourRef(Field(static_cast<int>(entry)));
}

void SkinIndex::SetColour(SkinColour entry, const QColor& colour)
{
    SetField(static_cast<int>(entry), ToColourRef(colour));
}

QString SkinIndex::Author() const
{
    const QByteArray field = m_bytes.mid(kAuthorOffset, kFirstColourOffset - kAuthorOffset);
    const int end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

void SkinIndex::SetAuthor(const QString& author)
{
    constexpr int kCapacity = kFirstColourOffset - kAuthorOffset;
    // The 32-byte field holds at most 31 characters, so at least one zero byte always ends the
    // text. The loop also zeroes whatever a previous, longer author left behind.
    const QByteArray text = author.toLatin1().left(kCapacity - 1);
    for (int i = 0; i < kCapacity; ++i) {
        m_bytes[kAuthorOffset + i] = i < text.size() ? text[i] : '\0';
    }
}

quint32 SkinIndex::ToColourRef(const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    return static_cast<quint32>(qRed(rgb)) | (static_cast<quint32>(qGreen(rgb)) << 8) |
           (static_cast<quint32>(qBlue(rgb)) << 16);
}

QColor SkinIndex::FromColourRef(quint32 value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}
