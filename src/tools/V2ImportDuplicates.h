#pragma once

// What a diary already holds, as far as an import of a version 2 diary can repeat it: an
// entry with the same date and time and the same main text, a yearly reminder on the same
// date with the same description, a planned item on the same date with the same description.
// Importing the same old diary twice then adds nothing the second time. Lives for one import.

#include "storage/PlannerRecord.h"
#include "storage/ReminderRecord.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CDiaryDatabase;

class V2ImportDuplicates
{
public:
    // Reads every entry (with its clear main text), reminder and planned item of the diary;
    // false when one of them cannot be read (the storage object has said why).
    bool Load(CDiaryDatabase& db);

    // True when the diary held it before the import. Records added by the import itself are
    // not remembered: an old diary that holds the same entry twice gives both.
    bool HasEntry(std::int64_t when, const std::string& clearText) const;
    bool HasReminder(const ReminderRecord& reminder) const;
    bool HasPlanned(const PlannerRecord& planned) const;

private:
    std::set<std::pair<std::int64_t, std::string>> entries_;
    std::set<std::pair<std::int64_t, std::string>> reminders_;
    std::set<std::pair<std::int64_t, std::string>> planned_;
};
