#pragma once

// The characters that may stand in the text of a rich document, and how a user sees them.

#include <QString>

namespace quilla::richtext {

class VisibleText
{
public:
    // Appends `text` without the characters that draw nothing and that a text layout would take
    // for a paragraph or frame boundary (control characters other than tab, C1 controls,
    // object placeholders). A paragraph separator becomes a line break (U+2028).
    static void append(QString& out, QStringView text);

    // Appends run text as plain text: line breaks become '\n', no-break spaces plain spaces.
    static void appendPlain(QString& out, QStringView runText);

    // Text that must stay on one line, such as a link target: visible characters only, no tabs
    // and no line breaks.
    static QString singleLine(QStringView text);

    // A font name as it can be written in a font table: one line, no table separator, no blanks
    // around it.
    static QString fontName(QStringView name);

    static bool isKept(char16_t c)
    {
        if (c >= 0x20 && c < 0x7F) {
            return true;
        }
        if (c < 0xA0) {
            return c == u'\t';
        }
        return c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC;
    }
};

} // namespace quilla::richtext
