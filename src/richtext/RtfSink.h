#pragma once

// Receives what the rich text parser reads, paragraph by paragraph.

#include "richtext/CharFormat.h"
#include "richtext/EmbeddedPicture.h"
#include "richtext/ParagraphFormat.h"

#include <QStringView>

namespace quilla::richtext {

class RtfSink
{
public:
    virtual ~RtfSink() = default;

    // A sink that only wants the text is given empty formats, which spares resolving them.
    virtual bool wantsFormats() const { return true; }
    // A sink that wants no pictures spares the parser collecting their bytes.
    virtual bool wantsPictures() const { return false; }

    // Visible text of the current paragraph (see RichDocument for the characters it may hold).
    virtual void text(QStringView text, const CharFormat& format) = 0;
    // A picture or object in the current paragraph, after the text given so far.
    virtual void picture(const EmbeddedPicture& /*picture*/, const CharFormat& /*format*/) {}
    // The current paragraph ends and another one follows.
    virtual void endParagraph(const ParagraphFormat& format, const CharFormat& mark) = 0;
    // The document ends; these are the formats of its last paragraph.
    virtual void finish(const ParagraphFormat& format, const CharFormat& mark) = 0;
};

} // namespace quilla::richtext
