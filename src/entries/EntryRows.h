#pragma once

// How an entry shows in the entries list and above the entry's text: the row's nine texts
// and the heading.

#include <QString>
#include <QStringList>
#include <cstdint>

class EntryRecord;

class EntryRows
{
public:
    // "14 - Dec - 2026, Mon", as the list's first column shows a point in time.
    static QString DateText(std::int64_t seconds);
    // "09:05:00", the second column.
    static QString TimeText(std::int64_t seconds);
    // Date, time, description ("n/a" when empty), "X"/"-" for the voice clip and the five
    // diary-type texts.
    static QStringList RowTexts(const EntryRecord& record);
    // The heading over the shown entry.
    static QString Heading(const EntryRecord& record);
};
