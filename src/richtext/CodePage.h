#pragma once

// Code pages of rich text: which one a document or font names, decoding its bytes, and the
// Windows-1252 encoding our own rich text is written in.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quilla::richtext {

class CodePage
{
public:
    static constexpr int Windows1252 = 1252;
    static constexpr int Utf8 = 65001;

    // True when bytes in this code page can be decoded.
    static bool isSupported(int codePage);

    // The code page of a font character set (\fcharset), or 0 when the character set means
    // "the document's code page" (DEFAULT_CHARSET) or is unknown.
    static int forCharset(int charset);

    // Appends the characters of `bytes` in `codePage`; an unsupported code page reads as
    // Windows-1252.
    static void appendDecoded(QString& out, QByteArrayView bytes, int codePage);

    // The Windows-1252 byte of a character, or -1 when the code page has no such character.
    static int toWindows1252(char16_t c);

    // Raw text as the bytes it was read from: the storage reads every stored byte as its
    // Windows-1252 character, the five undefined ones as the C1 controls of the same value.
    // A character no byte reads as becomes '?'. fromWindows1252Bytes() is the inverse.
    static QByteArray windows1252Bytes(QStringView text);
    static QString fromWindows1252Bytes(QByteArrayView bytes);
};

} // namespace quilla::richtext
