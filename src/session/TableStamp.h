#pragma once

// What a window read of a table, stamped with the table's generation at that moment: a list of
// reminders whose rows carry record positions, the position of the record loaded into a form.
// Once the table has changed (a write by this window or another, a sort, a purge, another
// diary), the stamp is stale and the positions it vouched for may name other records.

#include "session/DiaryTable.h"

#include <cstdint>

class DiarySession;

class TableStamp
{
public:
    TableStamp(const DiarySession& session, DiaryTable table);

    // The table as it is now.
    void Take();
    // Vouches for nothing any more.
    void Clear();
    // True while the table is as it was when the stamp was taken.
    bool IsCurrent() const;

private:
    const DiarySession* m_session;
    DiaryTable m_table;
    std::uint64_t m_generation = 0;
    bool m_taken = false;
};
