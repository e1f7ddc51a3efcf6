/*
 * Reads the diary's nutrition tables through a fresh storage object from the session on each call
 * and copies the records into vectors or optionals. Every reader first checks that a diary is
 * selected and returns an empty result when none is. The table readers then step the storage
 * object's own index field up to its count field once the matching Count call returns nonzero.
 */
#include "nutrition/NutritionTables.h"

#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <filesystem>

bool NutritionTables::DiarySelected() const
{
    return m_session.IsSelected();
}

bool NutritionTables::Writable() const
{
    // This needs a selected diary as well, so it gives false whenever there is no diary, whatever
    // the read-only state.
    return m_session.IsSelected() && !m_session.IsReadOnly();
}

CDiaryDatabase NutritionTables::Storage() const
{
    return m_session.Storage();
}

std::vector<IngredientRecord> NutritionTables::Ingredients() const
{
    std::vector<IngredientRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = Storage();
    if (!db.IngredientCount()) {
        return table;
    }
    for (db.ingredients_index = 0; db.ingredients_index < db.ingredients_count;
         ++db.ingredients_index) {
        // A failed read stops the loop but keeps the rows read so far. For example, a failure at
        // row 3 returns rows 0 to 2.
        if (!db.ReadIngredient()) {
            break;
        }
        table.push_back(db.ingredient);
    }
    return table;
}

std::vector<RecipeRecord> NutritionTables::Recipes() const
{
    std::vector<RecipeRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = Storage();
    if (!db.RecipeCount()) {
        return table;
    }
    for (db.cooking_index = 0; db.cooking_index < db.cooking_count; ++db.cooking_index) {
        if (!db.ReadRecipe()) {
            break;
        }
        table.push_back(db.recipe);
    }
    return table;
}

std::vector<TempIngredientRecord> NutritionTables::WorkingSet() const
{
    std::vector<TempIngredientRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = Storage();
    if (!db.TempIngredientCount()) {
        return table;
    }
    for (db.ingredients_temp_index = 0; db.ingredients_temp_index < db.ingredients_temp_count;
         ++db.ingredients_temp_index) {
        if (!db.ReadTempIngredient()) {
            break;
        }
        table.push_back(db.temp_ingredient);
    }
    return table;
}

std::optional<IngredientRecord> NutritionTables::Ingredient(std::int32_t position) const
{
    if (!DiarySelected()) {
        return std::nullopt;
    }
    CDiaryDatabase db = Storage();
    // There is no range check here: any failure of ReadIngredient at this position gives nullopt.
    db.ingredients_index = position;
    if (!db.ReadIngredient()) {
        return std::nullopt;
    }
    return db.ingredient;
}

std::optional<RecipeRecord> NutritionTables::Recipe(std::int32_t position) const
{
    if (!DiarySelected()) {
        return std::nullopt;
    }
    CDiaryDatabase db = Storage();
    db.cooking_index = position;
    if (!db.ReadRecipe()) {
        return std::nullopt;
    }
    return db.recipe;
}

void NutritionTables::EmptyWorkingSet() const
{
    if (!Writable()) {
        return;
    }
    CDiaryDatabase db = Storage();
    std::error_code ignored;
    // The temporary table is a companion file of the diary. The error code is discarded, so only a
    // removal that actually happens tells the session, and a missing file or a failed removal
    // changes nothing.
    if (std::filesystem::remove(db.CompanionPath('x'), ignored)) {
        // Past the storage object: the session hears of it here.
        m_session.NoteChanged(DiaryTable::RecipeIngredients);
    }
}
