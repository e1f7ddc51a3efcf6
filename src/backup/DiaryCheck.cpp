#include "backup/DiaryCheck.h"

#include "backup/DiarySet.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TableKind.h"

#include <sys/stat.h>

namespace quilla::backup {

namespace {

class Collector : public StorageReporter
{
public:
    explicit Collector(std::vector<std::string>& problems) : problems_(problems) {}
    void Report(const StorageReport& r) override
    {
        problems_.push_back(r.path.empty() ? r.text : r.path + ": " + r.text);
    }

private:
    std::vector<std::string>& problems_;
};

bool SizeOf(const std::string& path, std::uint64_t& size)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

} // namespace

DiaryCheckResult CheckDiary(const std::string& indexPath)
{
    DiaryCheckResult result;
    DiarySet set;
    std::string error;
    if (!DiarySet::Describe(indexPath, set, error)) {
        result.problems.push_back(error);
        return result;
    }
    struct Expect
    {
        char letter;
        std::size_t record; // 0: any length
        bool single;        // one record or nothing
    };
    using namespace quilla::storage;
    const Expect expects[] = {
        {'\0', kEntryIndexTable.recordSize, false},
        {'r', kReminderTable.recordSize, false},
        {'p', kPlannerTable.recordSize, false},
        {'a', kAddressTable.recordSize, false},
        {'k', kCookingTable.recordSize, false},
        {'n', kIngredientTable.recordSize, false},
        {'x', kTempIngredientTable.recordSize, false},
        {'m', kMedicationTable.recordSize, false},
        {'c', DiaryConfig::kSize, true},
        {'g', GraphConfig::kSize, true},
        {'t', ScratchPadTable::kSize, true},
    };
    for (const DiaryFile& f : set.Files()) {
        std::uint64_t size = 0;
        if (!SizeOf(f.path, size)) {
            continue;
        }
        result.bytes += size;
        const char letter = &f == &set.Files().front() ? '\0' : f.shortName.back();
        for (const Expect& e : expects) {
            if (e.letter != letter) {
                continue;
            }
            const bool bad = e.single ? (size != 0 && size != e.record) : (size % e.record != 0);
            if (bad) {
                result.problems.push_back(f.shortName + " has " + std::to_string(size) +
                                          " bytes, which is not whole records");
            }
            if (letter == '\0') {
                result.entries = static_cast<std::int64_t>(size / e.record);
            }
        }
    }
    if (std::uint64_t journal = 0; SizeOf(set.JournalPath(), journal)) {
        result.problems.push_back("a password change or compaction was cut short in this copy");
    }

    Collector collector(result.problems);
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &collector;
    CDiaryDatabase db(0, indexPath, set.ExtensionOffset(), options);
    std::int64_t read = 0;
    if (db.EntryCount() && db.entry_count > 0) {
        if (!db.ForEachEntry(false,
                             [&] {
                                 ++read;
                                 return true;
                             }) ||
            read != db.entry_count) {
            result.problems.push_back("only " + std::to_string(read) + " of " +
                                      std::to_string(db.entry_count) +
                                      " entries can be read with their texts");
        }
    }
    return result;
}

} // namespace quilla::backup
