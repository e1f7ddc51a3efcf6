#pragma once

// What the insights read of a diary: its entry records (no texts), its configuration and its
// medications, through the engine. Reading the records is one small function so that it can
// move to the engine's bulk read of all records without touching anything else.

#include "storage/CDiaryDatabase.h"

#include <string>
#include <vector>

namespace quilla::insights {

struct DiaryRecords
{
    std::vector<EntryRecord> entries; // password and reset questions wiped
    DiaryConfig config;
    std::vector<MedicationRecord> medications;
    // What could not be read, in plain words; empty for a sound diary.
    std::vector<std::string> problems;

    static DiaryRecords Read(CDiaryDatabase& db);
    // Every entry record in index order; an unreadable one is left out and named in
    // `problems`. False when the index could not be read at all.
    static bool ReadEntryRecords(CDiaryDatabase& db, std::vector<EntryRecord>& out,
                                 std::vector<std::string>& problems);
};

} // namespace quilla::insights
