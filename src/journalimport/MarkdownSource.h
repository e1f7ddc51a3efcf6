#pragma once

// A folder of Markdown notes, one a day, as Obsidian's daily notes and many scripts write them:
// the date from the file name ("2023-01-05.md", "2023-01-05 Thursday.md") or from a front
// matter "date:", which wins. Front matter "title" and "tags" become the title and tags, other
// fields a line of the text each. Pictures linked relatively (and Obsidian's "![[name]]") are
// imported. A single file is read as one note, or, when it is Quilla's own Markdown export, as
// one entry per dated "##" heading.

#include "journalimport/SourceReader.h"

#include <QString>

namespace quilla::journalimport {

class MarkdownSource : public SourceReader
{
public:
    bool Read(const std::string& path, ImportBatch& batch, SourceProblem& problem) override;

private:
    bool ReadNote(const QString& file, const QString& root, ImportBatch& batch,
                  SourceProblem& problem);
    bool ReadQuillaExport(const QString& file, const QString& text, ImportBatch& batch);
};

} // namespace quilla::journalimport
