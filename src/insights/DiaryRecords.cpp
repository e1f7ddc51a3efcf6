/*
 * Reads a diary's configuration, every entry and every medication through CDiaryDatabase into a
 * DiaryRecords. Failures are collected as readable problems instead of stopping the read. Each
 * entry is copied out of db.entry with its password and questions zeroed.
 */
#include "insights/DiaryRecords.h"

#include <cstring>

namespace quilla::insights {

namespace {

// Nothing here needs the password; it is not kept beyond the read.
void WipeSecrets(EntryRecord& record)
{
    // The length and the password are cleared in one span starting at the length's offset, which
    // relies on the password directly following its length in the record.
    std::memset(record.data() + EntryRecord::kPasswordLength.offset, 0,
                EntryRecord::kPasswordLength.size + EntryRecord::kPassword.size);
    std::memset(record.data() + EntryRecord::kQuestions.offset, 0, EntryRecord::kQuestions.size);
}

} // namespace

bool DiaryRecords::ReadEntryRecords(CDiaryDatabase& db, std::vector<EntryRecord>& out,
                                    std::vector<std::string>& problems)
{
    if (!db.EntryCount()) {
        problems.push_back("the entries could not be read");
        return false;
    }
    if (db.EntryFileSize() > CDiaryDatabase::kMaxTableBytes) {
        problems.push_back(CDiaryDatabase::TooLargeMessage(db.EntryFileSize()));
        return false;
    }
    // count comes from db.entry_count, read after the EntryCount call above succeeds.
    const std::int32_t count = db.entry_count;
    out.reserve(out.size() + static_cast<std::size_t>(count));
    for (std::int32_t pos = 0; pos < count; ++pos) {
        db.current_index = pos;
        if (!db.ReadEntryRecord()) {
            problems.push_back("entry " + std::to_string(pos + 1) +
                               " could not be read and was left out");
            // An unreadable entry is left out and reported, and the read still returns true.
            continue;
        }
        out.push_back(db.entry);
        WipeSecrets(out.back());
    }
    // ClearEntry leaves no copy of the last record, password included, in db.entry.
    db.ClearEntry();
    return true;
}

DiaryRecords DiaryRecords::Read(CDiaryDatabase& db)
{
    DiaryRecords r;
    if (!db.ReadConfig()) {
        r.problems.push_back("the configuration could not be read; its defaults were used");
        // The read goes on with the default configuration.
        db.config.ApplyDefaults();
    }
    r.config = db.config;
    // The return value is not needed; any failure is already recorded in r.problems.
    ReadEntryRecords(db, r.entries, r.problems);
    if (!db.MedicationCount()) {
        r.problems.push_back("the medications could not be read");
    } else if (db.MedicationFileSize() > CDiaryDatabase::kMaxTableBytes) {
        r.problems.push_back(CDiaryDatabase::TooLargeMessage(db.MedicationFileSize()));
    } else {
        const std::int32_t total = db.medication_count;
        db.medication_index = 0;
        // ReadMedication reads index 0 and NextMedication steps on until it fails; a total of 0
        // skips reading altogether.
        for (bool ok = total > 0 && db.ReadMedication(); ok; ok = db.NextMedication()) {
            r.medications.push_back(db.medication);
        }
        // A shortfall is reported with both counts, for example "only 3 of 5 medications could be
        // read".
        if (static_cast<std::int32_t>(r.medications.size()) < total) {
            r.problems.push_back("only " + std::to_string(r.medications.size()) + " of " +
                                 std::to_string(total) + " medications could be read");
        }
    }
    return r;
}

} // namespace quilla::insights
