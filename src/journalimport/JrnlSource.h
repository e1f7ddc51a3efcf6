#pragma once

// jrnl's JSON export ("jrnl --export json"): an "entries" list of objects with "date"
// (YYYY-MM-DD), "time" (HH:MM), "title", "body" and "tags". Bodies are read as Markdown;
// pictures are found beside the export.

#include "journalimport/SourceReader.h"

namespace quilla::journalimport {

class JrnlSource : public SourceReader
{
public:
    bool Read(const std::string& path, ImportBatch& batch, SourceProblem& problem) override;
};

} // namespace quilla::journalimport
