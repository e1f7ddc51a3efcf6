#pragma once

// How an entry shows in the graph page's list: the same nine cells as the entries list
// (date, time, description, voice clip mark and the five diary-type text marks).

#include <QStringList>
#include <cstdint>

class EntryRecord;

class GraphEntryRows
{
public:
    static QStringList RowTexts(const EntryRecord& record);
    // The date ("14 - Dec - 2026, Mon") and the time ("09:05:00") of a point in time.
    static QStringList RowTexts(std::int64_t seconds);
};
