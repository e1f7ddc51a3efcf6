/*
 * Gathers plain text from the parser's callbacks, one '\n' per paragraph end.
 */
#include "richtext/PlainTextSink.h"

#include "richtext/VisibleText.h"

namespace quilla::richtext {

void PlainTextSink::text(QStringView text, const CharFormat&)
{
    VisibleText::appendPlain(text_, text);
}

void PlainTextSink::endParagraph(const ParagraphFormat&, const CharFormat&)
{
    text_.append(u'\n');
}

// No newline is added at the end, so the last paragraph ends without one, as in
// RichDocument::plainText.
void PlainTextSink::finish(const ParagraphFormat&, const CharFormat&)
{
}

} // namespace quilla::richtext
