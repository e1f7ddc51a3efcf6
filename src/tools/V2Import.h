#pragma once

// Entries, reminders and planned items of a version 2 diary (NAME.iql with NAME.dql, .rql and
// .pql beside it) added to the open diary. The old diary is read and checked whole first: a
// record that cannot be read, or a file that ends in a cut record, stops the import with a
// message that names it, before anything is written. What the diary already holds (the same
// old diary imported before) is skipped and counted. The additions are then made to a copy of
// the open diary beside it, the entries sorted by date there, and the copy switched in
// (DiaryPlacement): the open diary is never left half imported.

#include "storage/EntryRecord.h"

#include <cstdint>
#include <string>

struct V2ImportResult
{
    int entries = 0;
    int reminders = 0;
    int planners = 0;
    // Already in the diary, so not added again.
    int skippedEntries = 0;
    int skippedReminders = 0;
    int skippedPlanners = 0;
    std::string error; // set on failure, ready to show
    bool wrongPassword = false;
    // The diary has no entries, hence no password, and the old diary has entries: nothing was
    // imported; run again with the password the imported entries are to carry.
    bool needsPassword = false;
};

class V2Import
{
public:
    static constexpr std::size_t kIndexRecord = 72;
    static constexpr std::size_t kReminderRecord = 44;
    static constexpr std::size_t kPlannerRecord = 62;

    // `newDiaryPassword` gives the password and reset questions (clear, set with SetPassword
    // and SetQuestion) for the entries of a diary that has none yet; it is not used otherwise.
    static bool Run(const std::string& diaryIndex, const std::string& oldIndex,
                    const std::string& oldPasswordUtf8, V2ImportResult& result,
                    const EntryRecord* newDiaryPassword = nullptr);

    // The old diary's file with the first letter of the index's extension replaced.
    static std::string Sibling(const std::string& oldIndex, char letter);

    static std::string ShortPasswordMessage();
    static std::string WrongPasswordMessage();
    static std::string NeedsPasswordMessage();
};
