#pragma once

// Rich text of diary entries: RTF as rich-edit controls write it, or plain text as older diaries
// and imports hold it. Everything here takes either; texts arrive as Unicode (the storage turns
// stored bytes into characters at its boundary).

#include "richtext/PictureLinker.h"
#include "richtext/RichDocument.h"

#include <QString>

class QTextDocument;

namespace quilla::richtext {

// True when the text is RTF (it starts with "{\rtf", leading blanks aside); anything else is
// plain text.
bool IsRtf(QStringView text);

// Reads RTF or plain text into paragraphs of formatted runs. Never fails: malformed or
// truncated RTF yields the text that could be read.
RichDocument ReadRichText(QStringView text);

// The text a user sees: paragraphs and line breaks as '\n', tabs kept, no formatting or hidden
// text; pictures add no character. Equal to toPlainText() of a document filled by
// LoadIntoDocument() once the object replacement characters that stand for its pictures are
// removed, but read without building one.
QString PlainText(QStringView text);

// Replaces the content of `document` with the text. The document's default font applies where
// the text names none.
void LoadIntoDocument(QStringView text, QTextDocument& document);

// RTF of the document as a rich-edit control writes it, in 7-bit ASCII; an empty document gives
// an empty text. Runs without a font or size of their own get the document's default font.
QString ToRtf(const QTextDocument& document);
QString ToRtf(const RichDocument& document);

// True when RTF shows pictures, embedded objects or drawings. PNG and JPEG pictures are read,
// all others are kept as they are, so a text saved after editing keeps them all, except those
// LosesPicturesOrObjects() finds.
bool HasPicturesOrObjects(QStringView text);
// True when RTF shows a picture or object that reading does not keep: one larger than the reader
// takes, cut off by the end of the text, or sharing its group with text. Saving the text after
// editing would lose it, so the editor can warn before it overwrites such a text.
bool LosesPicturesOrObjects(QStringView text);

// Readable forms for export: Markdown, and an HTML fragment of <p> elements. PNG and JPEG
// pictures are linked as `pictures` says (see PictureLinker.h), inline as data URIs without one;
// other kinds are left out.
QString ToMarkdown(QStringView text, const PictureLinker& pictures = {});
QString ToHtml(QStringView text, const PictureLinker& pictures = {});

// The pictures and objects a text shows, in order.
std::vector<EmbeddedPicture> PicturesIn(QStringView text);

} // namespace quilla::richtext
