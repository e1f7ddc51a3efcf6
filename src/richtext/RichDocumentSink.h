/*
 * An RtfSink that accepts pictures and collects what the parser reports into a RichDocument, which
 * take() then moves out.
 */
#pragma once

// Builds a RichDocument from what the rich text parser reads.

#include "richtext/RichDocument.h"
#include "richtext/RtfSink.h"

namespace quilla::richtext {

class RichDocumentSink : public RtfSink
{
public:
    // Asks the parser to deliver pictures through picture().
    bool wantsPictures() const override { return true; }
    void text(QStringView text, const CharFormat& format) override;
    void picture(const EmbeddedPicture& picture, const CharFormat& format) override;
    void endParagraph(const ParagraphFormat& format, const CharFormat& mark) override;
    void finish(const ParagraphFormat& format, const CharFormat& mark) override;

    // Moves the document out, so call it once after parsing ends.
    RichDocument take() { return std::move(document_); }

private:
    RichDocument document_;
};

} // namespace quilla::richtext
