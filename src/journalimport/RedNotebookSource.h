#pragma once

// RedNotebook's journal folder: one file "YYYY-MM.txt" a month, YAML mapping each day of the
// month to its content: "text" in RedNotebook's markup, and the day's categories and tags
// (every other key, with its entries), which become the "Tags: ..." line. A day's entry is
// taken at noon. Pictures named relatively are looked for beside the month files.

#include "journalimport/SourceReader.h"

namespace quilla::journalimport {

class RedNotebookSource : public SourceReader
{
public:
    bool Read(const std::string& path, ImportBatch& batch, SourceProblem& problem) override;
};

} // namespace quilla::journalimport
