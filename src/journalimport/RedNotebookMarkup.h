#pragma once

// RedNotebook's markup (txt2tags) turned into Markdown for MarkdownReader: "**bold**",
// "//italic//", "__underlined__", "--struck--", "``code``", "= heading =", "- item" and
// "+ numbered item" lists, "[text URL]" links, bare addresses and "[""picture"".png]" pictures.
// Everything else is escaped, so it reads back as the characters that were written.

#include <QString>

namespace quilla::journalimport {

class RedNotebookMarkup
{
public:
    static QString ToMarkdown(const QString& text);

private:
    static QString Line(const QString& line);
    static QString Inline(QStringView text);
};

} // namespace quilla::journalimport
