#pragma once

// Reads one kind of journal into an ImportBatch. Readers read everything first and change
// nothing; a source they cannot make sense of is refused whole, with the file and line.

#include "journalimport/ImportedEntry.h"

#include <memory>
#include <string>

namespace quilla::journalimport {

enum class SourceFormat { RedNotebook, Markdown, DayOne, Jrnl };

class SourceReader
{
public:
    virtual ~SourceReader() = default;
    // False with `problem` set when the source is damaged or cannot be read.
    virtual bool Read(const std::string& path, ImportBatch& batch, SourceProblem& problem) = 0;

    static std::unique_ptr<SourceReader> For(SourceFormat format);
    // "rednotebook", "markdown", "dayone", "jrnl"; false for any other name.
    static bool FormatFromName(const std::string& name, SourceFormat& format);
    static std::string Name(SourceFormat format);
};

} // namespace quilla::journalimport
