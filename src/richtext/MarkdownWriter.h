#pragma once

// Writes a RichDocument as readable Markdown (CommonMark): paragraphs, hard line breaks, bold,
// italic and underline as emphasis, strike-through as ~~ and links. Characters that Markdown
// would take for markup are escaped, so the text reads back as written. Pictures become images.

#include "richtext/PictureLinker.h"
#include "richtext/RichDocument.h"

#include <QString>

namespace quilla::richtext {

class MarkdownWriter
{
public:
    // Pictures are linked as `pictures` says; without a linker they are inlined as data URIs.
    static QString write(const RichDocument& document, const PictureLinker& pictures = {});

private:
    explicit MarkdownWriter(const PictureLinker& pictures) : pictures_(pictures) {}

    enum Marker : unsigned char { Strike, Strong, Emphasis, MarkerCount };

    QString paragraph(const Paragraph& paragraph);
    void writeRuns(const std::vector<TextRun>& runs, std::size_t begin, std::size_t end);
    void setMarkers(const bool (&wanted)[MarkerCount]);
    void closeFrom(std::size_t index);
    void closeAll();
    void writeText(QStringView text);
    void writePicture(const EmbeddedPicture& picture);
    void writeVisible(QChar c);
    void lineBreak();

    static const char* markerText(Marker marker);

    const PictureLinker& pictures_;
    QString line_;               // the paragraph being written
    qsizetype lineStart_ = 0;    // where the current line of the paragraph begins
    std::vector<Marker> open_;   // markers written and not yet closed, innermost last
    std::vector<Marker> wanted_; // markers to open before the next visible character
};

} // namespace quilla::richtext
