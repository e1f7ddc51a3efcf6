/*
 * Maps each SourceFormat to its reader and to its lowercase name, and a name back to its format.
 * FormatFromName finds a format by calling Name on each one in turn, so a format's name is written
 * only in Name; a new format needs a case in For, a case in Name and a place in FormatFromName's
 * list, or it can be neither made nor named.
 */
#include "journalimport/SourceReader.h"

#include "journalimport/DayOneSource.h"
#include "journalimport/JrnlSource.h"
#include "journalimport/MarkdownSource.h"
#include "journalimport/RedNotebookSource.h"

namespace quilla::journalimport {

std::unique_ptr<SourceReader> SourceReader::For(SourceFormat format)
{
    switch (format) {
    case SourceFormat::RedNotebook:
        return std::make_unique<RedNotebookSource>();
    case SourceFormat::Markdown:
        return std::make_unique<MarkdownSource>();
    case SourceFormat::DayOne:
        return std::make_unique<DayOneSource>();
    case SourceFormat::Jrnl:
        return std::make_unique<JrnlSource>();
    }
    // Reached only for a value outside the four enumerators, so the caller gets no reader.
    return nullptr;
}

bool SourceReader::FormatFromName(const std::string& name, SourceFormat& format)
{
    for (SourceFormat f : {SourceFormat::RedNotebook, SourceFormat::Markdown, SourceFormat::DayOne,
                           SourceFormat::Jrnl}) {
        if (Name(f) == name) {
            format = f;
            return true;
        }
    }
    return false;
}

std::string SourceReader::Name(SourceFormat format)
{
    switch (format) {
    case SourceFormat::RedNotebook:
        return "rednotebook";
    case SourceFormat::Markdown:
        return "markdown";
    case SourceFormat::DayOne:
        return "dayone";
    case SourceFormat::Jrnl:
        return "jrnl";
    }
    return {};
}

} // namespace quilla::journalimport
