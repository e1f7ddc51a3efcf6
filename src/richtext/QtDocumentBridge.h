#pragma once

// Moves rich text between our RichDocument and Qt's QTextDocument, which the editor, the viewer
// and printing work on. Lengths in a QTextDocument are in its units of 1/96 inch.

#include "richtext/RichDocument.h"

class QTextDocument;
class QTextCharFormat;
class QTextBlockFormat;

namespace quilla::richtext {

class QtDocumentBridge
{
public:
    // Replaces the content of `document`; its default font and undo setting are kept. Pictures
    // become object characters as PictureFormat makes them.
    static void fill(QTextDocument& document, const RichDocument& rich);
    // Reads the text, the formatting the editor offers and the pictures placed through
    // PictureFormat; other images and objects are left out.
    static RichDocument read(const QTextDocument& document);

    static QTextCharFormat toQt(const CharFormat& format);
    static QTextBlockFormat toQt(const ParagraphFormat& format);
    static CharFormat fromQt(const QTextCharFormat& format);
    static ParagraphFormat fromQt(const QTextBlockFormat& format);
};

} // namespace quilla::richtext
