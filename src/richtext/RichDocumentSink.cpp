/*
 * Forwards each parser callback to the matching RichDocument method.
 */
#include "richtext/RichDocumentSink.h"

namespace quilla::richtext {

void RichDocumentSink::text(QStringView text, const CharFormat& format)
{
    document_.appendText(text, format);
}

void RichDocumentSink::picture(const EmbeddedPicture& picture, const CharFormat& format)
{
    document_.appendPicture(picture, format);
}

void RichDocumentSink::endParagraph(const ParagraphFormat& format, const CharFormat& mark)
{
    document_.endParagraph(format, mark);
}

// The last paragraph is not closed, so the document gets no trailing empty paragraph; only its
// formats are set.
void RichDocumentSink::finish(const ParagraphFormat& format, const CharFormat& mark)
{
    document_.setLastParagraphFormat(format, mark);
}

} // namespace quilla::richtext
