#pragma once

// How an entry shows in the graph page's list: the same nine cells as the entries list
// (date, time, description, voice clip mark and the five diary-type text marks).

#include <QStringList>

class EntryRecord;

class GraphEntryRows
{
public:
    static QStringList RowTexts(const EntryRecord& record);
};
