#pragma once

// A rich text as paragraphs of formatted runs: what the reader produces and the writers take.
// Run texts hold only visible characters, tabs and U+2028 for a line break inside a paragraph.
// A picture or object is a run of its own with an empty text: it adds no character to the plain
// text.

#include "richtext/CharFormat.h"
#include "richtext/EmbeddedPicture.h"
#include "richtext/ParagraphFormat.h"

#include <QString>
#include <optional>
#include <vector>

namespace quilla::richtext {

struct TextRun
{
    QString text;
    CharFormat format;
    // Set when the run is a picture or object; its text is then empty.
    std::optional<EmbeddedPicture> picture;

    bool operator==(const TextRun&) const = default;
};

struct Paragraph
{
    ParagraphFormat format;
    CharFormat mark; // format of the paragraph mark: what an empty paragraph is typed in
    std::vector<TextRun> runs;

    bool operator==(const Paragraph&) const = default;
};

class RichDocument
{
public:
    RichDocument();

    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    std::vector<Paragraph>& paragraphs() { return paragraphs_; }

    // Appends to the last paragraph, merging with its last run when the formats are equal.
    void appendText(QStringView text, const CharFormat& format);
    // Appends a picture or object as a run of its own to the last paragraph.
    void appendPicture(const EmbeddedPicture& picture, const CharFormat& format);
    // Closes the last paragraph with these formats and starts a new, empty one.
    void endParagraph(const ParagraphFormat& format, const CharFormat& mark);
    // Sets the formats of the last paragraph.
    void setLastParagraphFormat(const ParagraphFormat& format, const CharFormat& mark);

    // True when the document holds no character and no picture (a single empty paragraph).
    bool isEmpty() const;
    // The text a user sees: paragraphs and line breaks as '\n', no-break spaces as spaces.
    QString plainText() const;

    bool operator==(const RichDocument&) const = default;

private:
    std::vector<Paragraph> paragraphs_; // never empty
};

} // namespace quilla::richtext
