#pragma once

// The 164-byte index file of a skin: 41 little-endian 32-bit fields holding the author text
// (from byte 60) and the colour table (bytes 92 to 163).

#include "skin/SkinColour.h"

#include <QByteArray>
#include <QColor>
#include <QString>

class SkinIndex
{
public:
    static constexpr int kSize = 164;
    static constexpr int kAuthorOffset = 60;
    static constexpr int kFirstColourOffset = 92;
    static constexpr int kLastColourOffset = 160;

    SkinIndex();
    // Takes the first kSize bytes; a shorter array is padded with zeros (the loader refuses
    // short files before it gets here).
    explicit SkinIndex(const QByteArray& bytes);

    const QByteArray& Bytes() const { return m_bytes; }

    quint32 Field(int offset) const;
    void SetField(int offset, quint32 value);

    // The colour at a colour offset (92..160), opaque.
    QColor Colour(SkinColour entry) const;
    void SetColour(SkinColour entry, const QColor& colour);

    // The author text: from byte 60 to its first zero byte, never beyond the colour table.
    QString Author() const;
    // Stores at most 31 Latin-1 characters so that the text always ends before the colours.
    void SetAuthor(const QString& author);

    static quint32 ToColourRef(const QColor& colour);
    static QColor FromColourRef(quint32 value);

private:
    QByteArray m_bytes;
};
