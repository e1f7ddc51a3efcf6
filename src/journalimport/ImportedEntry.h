#pragma once

// What every source reader hands over: entries in the program's terms (a moment, an optional
// title, a rich text and tags) and what the source held that a Quilla entry cannot keep.

#include "richtext/RichDocument.h"

#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quilla::journalimport {

struct ImportedEntry
{
    std::int64_t when = 0; // seconds since 1970-01-01 UTC
    // A title the source keeps apart from the text (jrnl); it opens the entry's text.
    QString title;
    // A description the source keeps apart and does not show in the text (Quilla's own
    // Markdown export); empty: the title or the first line serves.
    QString description;
    richtext::RichDocument body;
    QStringList tags;
    std::string origin; // where it came from, for messages: "2023-01.txt, day 5"
};

// A source that cannot be read: the file and, where known, the line.
struct SourceProblem
{
    std::string file;
    int line = 0; // 0: not known
    std::string message;

    std::string Text() const
    {
        return line > 0 ? file + ", line " + std::to_string(line) + ": " + message
                        : file + ": " + message;
    }
};

struct ImportBatch
{
    std::vector<ImportedEntry> entries;
    // What will not come over, with the number of entries it concerns ("Day One weather").
    std::map<std::string, int> lost;
    // Items of the source left out (a note without a date); the rest is imported.
    std::vector<SourceProblem> refused;

    void Lose(const std::string& what, int count = 1) { lost[what] += count; }
};

} // namespace quilla::journalimport
