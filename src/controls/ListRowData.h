#pragma once

// One row handed to a report list in a batch: its texts, column by column, and the owner's
// value for it (a record position or similar).

#include <QStringList>

struct ListRowData
{
    QStringList texts;
    int value = 0;
    bool checked = false;
};
