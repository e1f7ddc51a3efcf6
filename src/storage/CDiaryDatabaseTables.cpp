// Reminders, planned items, contacts, recipes, ingredients and medication: fixed-record tables.

#include "storage/CDiaryDatabase.h"

#include "storage/TableKind.h"

#include <algorithm>
#include <cstring>

using namespace quilla::storage;

// ---- Reminders ---------------------------------------------------------------------------

bool CDiaryDatabase::ReminderCount() { return CountTable(kReminderTable, reminder_count); }
// Appends whatever is in reminder, while WriteReminder below writes from the separate
// reminder_write buffer, so an in-place change has to be prepared there.
bool CDiaryDatabase::AddReminder() { return AppendTable(kReminderTable, reminder.data(), reminder_count); }
bool CDiaryDatabase::ReadReminder() { return ReadTable(kReminderTable, reminder_index, reminder.data(), reminder_count); }
// Read and Next both pass reminder_index with the reminder buffer, and MarkReminderDeleted resets
// that index to 0 when it removes the whole table.
bool CDiaryDatabase::NextReminder() { return NextTable(kReminderTable, reminder_index, reminder_count, reminder.data()); }
bool CDiaryDatabase::WriteReminder(std::int32_t i) { return WriteTable(kReminderTable, i, reminder_write.data(), reminder_count); }
// The size comes from the companion path built with 'r'; every table below uses its own letter.
// SortReminderTable compares this size with the bytes it loaded.
std::uint64_t CDiaryDatabase::ReminderFileSize() { return FileSizeOf(CompanionPath('r')); }

namespace {

// Integer division drops trailing bytes that do not fill a whole record: with a kSize of 100, 250
// bytes give two records and the last 50 bytes are ignored.
template <typename Record>
void SplitRecords(const std::vector<std::uint8_t>& bytes, std::vector<Record>& records)
{
    records.resize(bytes.size() / Record::kSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(records[i].data(), bytes.data() + i * Record::kSize, Record::kSize);
    }
}

} // namespace

// records is cleared before loading, so a failed load leaves the caller with an empty vector
// rather than stale entries.
bool CDiaryDatabase::LoadReminders(std::vector<ReminderRecord>& records)
{
    std::vector<std::uint8_t> bytes;
    records.clear();
    if (!LoadTable(kReminderTable, bytes, reminder_count)) {
        return false;
    }
    SplitRecords(bytes, records);
    return true;
}

// Deleting only marks the record's interval byte; it stays in the file until PurgeReminders or
// SortReminderTable leaves it out. The count is refreshed first, so an index outside
// 0..reminder_count-1 is checked against the current file and returns false untouched.
bool CDiaryDatabase::MarkReminderDeleted(std::int32_t i)
{
    if (!ReminderCount() || i < 0 || i >= reminder_count) {
        return false;
    }
    // Marking the only record would leave a table holding nothing but a deleted entry, so the file
    // is removed instead.
    if (reminder_count == 1) {
        reminder_index = 0;
        return RemoveTableFile(kReminderTable, reminder_count);
    }
    // The callback changes one byte of record i and returns true for every record, whereas
    // PurgeReminders returns false exactly for the marked ones.
    return RewriteTable(kReminderTable, reminder_count, reminder_index, [i](std::int32_t at, std::uint8_t* r) {
        if (at == i) {
            r[ReminderRecord::kInterval.offset] = ReminderRecord::kDeletedMark;
        }
        return true;
    });
}

// Records with unknown interval codes pass this test and are kept, as they are in
// SortReminderTable.
bool CDiaryDatabase::PurgeReminders()
{
    return RewriteTable(kReminderTable, reminder_count, reminder_index, [](std::int32_t, std::uint8_t* r) {
        return r[ReminderRecord::kInterval.offset] != ReminderRecord::kDeletedMark;
    });
}

// Records carrying the deletion mark are left out of the sorted bytes, so sorting also purges.
bool CDiaryDatabase::SortReminderTable()
{
    std::vector<std::uint8_t> records;
    if (!LoadTable(kReminderTable, records, reminder_count)) {
        return false;
    }
    // With zero or one record nothing is reordered, and a lone marked record stays as it is.
    if (reminder_count < 2) {
        return true;
    }
    struct Item
    {
        std::size_t pos;
        std::int64_t key;
    };
    // Daily, weekly, monthly, yearly; unknown codes other than the deletion mark come last,
    // so a damaged record is kept rather than lost.
    std::array<std::vector<Item>, 5> groups;
    ReminderRecord r;
    // Each record is copied into r to read its fields: interval 3 is keyed by Time, 2 by Weekday,
    // and 1 and 0 by Date.
    for (std::size_t i = 0; i < static_cast<std::size_t>(reminder_count); ++i) {
        std::memcpy(r.data(), records.data() + i * ReminderRecord::kSize, ReminderRecord::kSize);
        switch (r.Interval()) {
        case 0: groups[3].push_back({i, r.Date()}); break;
        case 1: groups[2].push_back({i, r.Date()}); break;
        case 2: groups[1].push_back({i, r.Weekday()}); break;
        case 3: groups[0].push_back({i, r.Time()}); break;
        case ReminderRecord::kDeletedMark: break;
        default: groups[4].push_back({i, 0}); break;
        }
    }
    std::vector<std::uint8_t> sorted;
    sorted.reserve(records.size());
    for (auto& group : groups) {
        // A stable sort keeps records with equal keys, such as two reminders on one date, in file
        // order. Unknown codes all have key 0, so they keep their file order too.
        std::stable_sort(group.begin(), group.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        for (const Item& item : group) {
            const std::uint8_t* p = records.data() + item.pos * ReminderRecord::kSize;
            sorted.insert(sorted.end(), p, p + ReminderRecord::kSize);
        }
    }
    // The rewrite is skipped only when the order is unchanged, no marked record was dropped and
    // the loaded bytes match the file size. A file with a different byte count is rewritten even
    // when the order is right.
    if (sorted == records && records.size() == ReminderFileSize()) {
        return true;
    }
    return ReplaceTable(kReminderTable, sorted.data(), sorted.size(), reminder_count);
}

// ---- Planner -----------------------------------------------------------------------------

bool CDiaryDatabase::PlannerCount() { return CountTable(kPlannerTable, planner_count); }
// Planner functions mirror the reminder ones: planned for add, read and next, planned_write for
// in-place writes, and 'p' for the file size.
bool CDiaryDatabase::AddPlanned() { return AppendTable(kPlannerTable, planned.data(), planner_count); }
bool CDiaryDatabase::LoadPlanned(std::vector<PlannerRecord>& records)
{
    std::vector<std::uint8_t> bytes;
    records.clear();
    if (!LoadTable(kPlannerTable, bytes, planner_count)) {
        return false;
    }
    SplitRecords(bytes, records);
    return true;
}

bool CDiaryDatabase::ReadPlanned() { return ReadTable(kPlannerTable, planner_index, planned.data(), planner_count); }
bool CDiaryDatabase::NextPlanned() { return NextTable(kPlannerTable, planner_index, planner_count, planned.data()); }
bool CDiaryDatabase::WritePlanned(std::int32_t i) { return WriteTable(kPlannerTable, i, planned_write.data(), planner_count); }
std::uint64_t CDiaryDatabase::PlannerFileSize() { return FileSizeOf(CompanionPath('p')); }

// The mark goes into the priority byte. There is no planner sort, so marked records stay until
// PurgePlanned runs.
bool CDiaryDatabase::MarkPlannedDeleted(std::int32_t i)
{
    if (!PlannerCount() || i < 0 || i >= planner_count) {
        return false;
    }
    if (planner_count == 1) {
        planner_index = 0;
        return RemoveTableFile(kPlannerTable, planner_count);
    }
    return RewriteTable(kPlannerTable, planner_count, planner_index, [i](std::int32_t at, std::uint8_t* r) {
        if (at == i) {
            r[PlannerRecord::kPriority.offset] = PlannerRecord::kDeletedMark;
        }
        return true;
    });
}

bool CDiaryDatabase::PurgePlanned()
{
    return RewriteTable(kPlannerTable, planner_count, planner_index, [](std::int32_t, std::uint8_t* r) {
        return r[PlannerRecord::kPriority.offset] != PlannerRecord::kDeletedMark;
    });
}

// ---- Contacts ----------------------------------------------------------------------------

bool CDiaryDatabase::AddressCount() { return CountTable(kAddressTable, address_count); }
// Contacts follow the same pattern, with address as the working record, address_write for writes
// and 'a' as the companion letter.
bool CDiaryDatabase::AddAddress() { return AppendTable(kAddressTable, address.data(), address_count); }
bool CDiaryDatabase::ReadAddress() { return ReadTable(kAddressTable, address_index, address.data(), address_count); }
bool CDiaryDatabase::NextAddress() { return NextTable(kAddressTable, address_index, address_count, address.data()); }
bool CDiaryDatabase::WriteAddress(std::int32_t i) { return WriteTable(kAddressTable, i, address_write.data(), address_count); }
std::uint64_t CDiaryDatabase::AddressFileSize() { return FileSizeOf(CompanionPath('a')); }

// Unlike the single-byte marks above, the whole kDeletedMarker sequence is copied over the start
// of record i, overwriting its leading bytes.
bool CDiaryDatabase::MarkAddressDeleted(std::int32_t i)
{
    if (!AddressCount() || i < 0 || i >= address_count) {
        return false;
    }
    if (address_count == 1) {
        address_index = 0;
        return RemoveTableFile(kAddressTable, address_count);
    }
    return RewriteTable(kAddressTable, address_count, address_index, [i](std::int32_t at, std::uint8_t* r) {
        if (at == i) {
            std::memcpy(r, AddressRecord::kDeletedMarker.data(), AddressRecord::kDeletedMarker.size());
        }
        return true;
    });
}

// A record is purged only when its first kDeletedMarker.size() bytes equal the marker exactly.
bool CDiaryDatabase::PurgeAddresses()
{
    return RewriteTable(kAddressTable, address_count, address_index, [](std::int32_t, std::uint8_t* r) {
        return std::memcmp(r, AddressRecord::kDeletedMarker.data(), AddressRecord::kDeletedMarker.size()) != 0;
    });
}

// Passes the name field's offset and size so the shared routine orders records by that slice of
// each one.
bool CDiaryDatabase::SortAddresses()
{
    return SortTableByName(kAddressTable, AddressRecord::kName.offset, AddressRecord::kName.size, address_count);
}

// ---- Recipes, ingredients, recipe ingredients, medication --------------------------------

bool CDiaryDatabase::RecipeCount() { return CountTable(kCookingTable, cooking_count); }
// Recipes, ingredients, temporary ingredients and medication have no deletion mark: each Delete
// goes straight to DeleteFromTable with the index, count and cursor.
bool CDiaryDatabase::AddRecipe() { return AppendTable(kCookingTable, recipe.data(), cooking_count); }
bool CDiaryDatabase::ReadRecipe() { return ReadTable(kCookingTable, cooking_index, recipe.data(), cooking_count); }
bool CDiaryDatabase::NextRecipe() { return NextTable(kCookingTable, cooking_index, cooking_count, recipe.data()); }
bool CDiaryDatabase::DeleteRecipe(std::int32_t i) { return DeleteFromTable(kCookingTable, i, cooking_count, cooking_index); }
bool CDiaryDatabase::SortRecipes()
{
    return SortTableByName(kCookingTable, RecipeRecord::kName.offset, RecipeRecord::kName.size, cooking_count);
}
std::uint64_t CDiaryDatabase::RecipeFileSize() { return FileSizeOf(CompanionPath('k')); }

bool CDiaryDatabase::IngredientCount() { return CountTable(kIngredientTable, ingredients_count); }
bool CDiaryDatabase::AddIngredient() { return AppendTable(kIngredientTable, ingredient.data(), ingredients_count); }
bool CDiaryDatabase::ReadIngredient()
{
    return ReadTable(kIngredientTable, ingredients_index, ingredient.data(), ingredients_count);
}
bool CDiaryDatabase::NextIngredient()
{
    return NextTable(kIngredientTable, ingredients_index, ingredients_count, ingredient.data());
}
bool CDiaryDatabase::DeleteIngredient(std::int32_t i)
{
    return DeleteFromTable(kIngredientTable, i, ingredients_count, ingredients_index);
}
bool CDiaryDatabase::SortIngredients()
{
    return SortTableByName(kIngredientTable, IngredientRecord::kName.offset, IngredientRecord::kName.size,
                           ingredients_count);
}
std::uint64_t CDiaryDatabase::IngredientFileSize() { return FileSizeOf(CompanionPath('n')); }

// The temporary ingredient table has its own count, cursor and buffer, but no sort and no
// file-size query.
bool CDiaryDatabase::TempIngredientCount() { return CountTable(kTempIngredientTable, ingredients_temp_count); }
bool CDiaryDatabase::AddTempIngredient()
{
    return AppendTable(kTempIngredientTable, temp_ingredient.data(), ingredients_temp_count);
}
bool CDiaryDatabase::ReadTempIngredient()
{
    return ReadTable(kTempIngredientTable, ingredients_temp_index, temp_ingredient.data(), ingredients_temp_count);
}
bool CDiaryDatabase::NextTempIngredient()
{
    return NextTable(kTempIngredientTable, ingredients_temp_index, ingredients_temp_count, temp_ingredient.data());
}
bool CDiaryDatabase::DeleteTempIngredient(std::int32_t i)
{
    return DeleteFromTable(kTempIngredientTable, i, ingredients_temp_count, ingredients_temp_index);
}

bool CDiaryDatabase::MedicationCount() { return CountTable(kMedicationTable, medication_count); }
bool CDiaryDatabase::AddMedication() { return AppendTable(kMedicationTable, medication.data(), medication_count); }
bool CDiaryDatabase::ReadMedication()
{
    return ReadTable(kMedicationTable, medication_index, medication.data(), medication_count);
}
bool CDiaryDatabase::NextMedication()
{
    return NextTable(kMedicationTable, medication_index, medication_count, medication.data());
}
bool CDiaryDatabase::DeleteMedication(std::int32_t i)
{
    return DeleteFromTable(kMedicationTable, i, medication_count, medication_index);
}
// Medication is ordered by its name field, as contacts, recipes and ingredients are.
bool CDiaryDatabase::SortMedication()
{
    return SortTableByName(kMedicationTable, MedicationRecord::kName.offset, MedicationRecord::kName.size,
                           medication_count);
}
std::uint64_t CDiaryDatabase::MedicationFileSize() { return FileSizeOf(CompanionPath('m')); }
