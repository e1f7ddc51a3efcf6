#pragma once

// Whether an entry's text reads as it was written: what `quillactl check`, the export and the
// entry windows tell of a damaged text, and what can still be read of it. Texts come as the
// storage hands them over: read back with their entry's password, one character per stored
// byte.

#include <QString>
#include <optional>

namespace quilla::richtext {

struct TextDamage
{
    QString what;     // follows the text's name: "main text does not read as text (...)"
    qsizetype at = 0; // the character (the stored byte) of the text where the damage begins
};

class TextCheck
{
public:
    // The first damage found: bytes no text holds, rich text read with another password's key,
    // a damaged start, rich text cut short or going on after its end, a damaged picture.
    // Pictures are looked at as the windows show them, without decoding large ones: a PNG
    // by its checksums, a JPEG by its markers and decoded small. Nothing for a sound text.
    static std::optional<TextDamage> Find(QStringView text);

    // What can still be read of a text, for ReadRichText: the text itself when it is sound or
    // the reader reads around its damage, the rich text after a damaged start, the text read
    // with the key it was written with; empty when nothing of it reads as text.
    static QString Readable(QStringView text);
};

} // namespace quilla::richtext
