#include "nutrition/NutritionTables.h"

#include "appstate/AppState.h"
#include "storage/CDiaryDatabase.h"

#include <filesystem>

bool NutritionTables::DiarySelected()
{
    return !app::CurrentDiaryPath.isEmpty();
}

CDiaryDatabase NutritionTables::OpenDiary()
{
    return CDiaryDatabase(0, app::CurrentDiaryPath.toStdString(), app::CurrentDiaryExtLoc);
}

std::vector<IngredientRecord> NutritionTables::Ingredients()
{
    std::vector<IngredientRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = OpenDiary();
    if (!db.IngredientCount()) {
        return table;
    }
    for (db.ingredients_index = 0; db.ingredients_index < db.ingredients_count;
         ++db.ingredients_index) {
        if (!db.ReadIngredient()) {
            break;
        }
        table.push_back(db.ingredient);
    }
    return table;
}

std::vector<RecipeRecord> NutritionTables::Recipes()
{
    std::vector<RecipeRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = OpenDiary();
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

std::vector<TempIngredientRecord> NutritionTables::WorkingSet()
{
    std::vector<TempIngredientRecord> table;
    if (!DiarySelected()) {
        return table;
    }
    CDiaryDatabase db = OpenDiary();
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

std::optional<IngredientRecord> NutritionTables::Ingredient(std::int32_t position)
{
    if (!DiarySelected()) {
        return std::nullopt;
    }
    CDiaryDatabase db = OpenDiary();
    db.ingredients_index = position;
    if (!db.ReadIngredient()) {
        return std::nullopt;
    }
    return db.ingredient;
}

std::optional<RecipeRecord> NutritionTables::Recipe(std::int32_t position)
{
    if (!DiarySelected()) {
        return std::nullopt;
    }
    CDiaryDatabase db = OpenDiary();
    db.cooking_index = position;
    if (!db.ReadRecipe()) {
        return std::nullopt;
    }
    return db.recipe;
}

void NutritionTables::EmptyWorkingSet()
{
    if (!DiarySelected()) {
        return;
    }
    CDiaryDatabase db = OpenDiary();
    std::error_code ignored;
    std::filesystem::remove(db.CompanionPath('x'), ignored);
}
