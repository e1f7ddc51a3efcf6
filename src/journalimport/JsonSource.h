#pragma once

// The JSON exports (jrnl, Day One) read whole, with a parse error pointed at its line, and the
// line of the n-th entry found again for a message about it.

#include "journalimport/ImportedEntry.h"

#include <QByteArray>
#include <QJsonObject>

namespace quilla::journalimport {

class JsonSource
{
public:
    // The top-level object with an "entries" list; false with the file and line otherwise.
    static bool Parse(const QByteArray& bytes, const std::string& file, QJsonObject& root,
                      SourceProblem& problem);
    // The line where entry `index` (from 0) of the "entries" list starts, as far as a scan of
    // the text finds it; 0 when not found.
    static int EntryLine(const QByteArray& bytes, qsizetype index);
};

} // namespace quilla::journalimport
