/*
 * Builds a document out of appended runs and paragraph ends, merging neighbouring text runs that
 * share a format, and derives the user-visible plain text from it.
 */
#include "richtext/RichDocument.h"

#include "richtext/VisibleText.h"

namespace quilla::richtext {

// Starts with one empty paragraph, so paragraphs_.back() is valid in every method below.
RichDocument::RichDocument() : paragraphs_(1)
{
}

void RichDocument::appendText(QStringView text, const CharFormat& format)
{
    // Empty text is dropped, so no empty text run is ever created; only pictures have empty text.
    if (text.isEmpty()) {
        return;
    }
    std::vector<TextRun>& runs = paragraphs_.back().runs;
    // Picture runs are never merged into, so each picture keeps a run of its own.
    if (!runs.empty() && !runs.back().picture && runs.back().format == format) {
        runs.back().text.append(text);
    } else {
        runs.push_back(TextRun{text.toString(), format, std::nullopt});
    }
}

void RichDocument::appendPicture(const EmbeddedPicture& picture, const CharFormat& format)
{
    paragraphs_.back().runs.push_back(TextRun{QString(), format, picture});
}

void RichDocument::endParagraph(const ParagraphFormat& format, const CharFormat& mark)
{
    setLastParagraphFormat(format, mark);
    paragraphs_.emplace_back();
}

void RichDocument::setLastParagraphFormat(const ParagraphFormat& format, const CharFormat& mark)
{
    paragraphs_.back().format = format;
    paragraphs_.back().mark = mark;
}

bool RichDocument::isEmpty() const
{
    return paragraphs_.size() == 1 && paragraphs_.front().runs.empty();
}

QString RichDocument::plainText() const
{
    QString out;
    bool first = true;
    for (const Paragraph& paragraph : paragraphs_) {
        // '\n' goes only between paragraphs, so a single empty paragraph gives "" and two give
        // "\n".
        if (!first) {
            out.append(u'\n');
        }
        first = false;
        for (const TextRun& run : paragraph.runs) {
            VisibleText::appendPlain(out, run.text);
        }
    }
    return out;
}

} // namespace quilla::richtext
