#pragma once

// Markdown as journals write it (CommonMark with GitHub's tables, strike-through and task lists)
// read into a RichDocument: headings, bold, italic, strike-through, code, links, lists with their
// bullets or numbers, quotes and pictures. A single line break inside a paragraph stays a line
// break, as Obsidian, Day One and jrnl show it, so no line of the text runs into the next.

#include "journalimport/PictureLoader.h"
#include "richtext/RichDocument.h"

#include <QStringList>

namespace quilla::journalimport {

class MarkdownReader
{
public:
    struct Result
    {
        richtext::RichDocument document;
        QStringList missingPictures; // addresses of pictures that could not be loaded
    };

    static Result Read(const QString& markdown, const PictureLoader& pictures);

    // Soft line breaks made hard (outside code), so that Qt's CommonMark reader keeps them.
    static QString KeepLineBreaks(const QString& markdown);
};

} // namespace quilla::journalimport
