// Every fixed-record table from fuzz input: reads, sorts, purges and deletions.

#include "FuzzDiary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto pieces = SplitInput(data, size, 7);
    FuzzDiary& diary = FuzzDiary::Instance();
    diary.Reset();
    // Piece i goes to the file ending in letters[i], so the order of the input's pieces follows
    // this array.
    const char letters[] = {'r', 'p', 'a', 'k', 'n', 'x', 'm'};
    for (std::size_t i = 0; i < 7; ++i) {
        diary.Put(letters[i], pieces[i]);
    }
    // Opened writable, because the sorts, purges and deletions below rewrite the tables.
    auto db = diary.Open(false);

    // Each walk sets its table's index to 0 first, so it starts at the first record whatever an
    // earlier walk or run left.
    db->reminder_index = 0;
    for (bool ok = db->ReadReminder(); ok; ok = db->NextReminder()) {
        db->reminder.Description();
    }
    db->planner_index = 0;
    for (bool ok = db->ReadPlanned(); ok; ok = db->NextPlanned()) {
        db->planned.Description();
    }
    db->address_index = 0;
    for (bool ok = db->ReadAddress(); ok; ok = db->NextAddress()) {
        for (const auto& f : AddressRecord::kFields) {
            db->address.Text(f);
        }
    }
    db->cooking_index = 0;
    for (bool ok = db->ReadRecipe(); ok; ok = db->NextRecipe()) {
        for (int i = 0; i < db->recipe.UsableIngredientCount(); ++i) {
            db->recipe.Ingredient(i).Name();
        }
        db->recipe.Text(RecipeRecord::kMethod);
    }
    // The rewrites run only after every read; the deletions take fixed small positions, so a short
    // or empty table from the input meets a position it may not have.
    db->SortReminderTable();
    db->PurgeReminders();
    db->MarkPlannedDeleted(0);
    db->PurgePlanned();
    db->SortAddresses();
    db->PurgeAddresses();
    db->SortRecipes();
    db->SortIngredients();
    db->DeleteTempIngredient(1);
    db->SortMedication();
    db->DeleteMedication(0);
    return 0;
}
