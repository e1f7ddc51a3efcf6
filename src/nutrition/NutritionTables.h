#pragma once

// Whole tables of the nutrition section read at once, and the working set of the cookbook
// (the ingredients of the recipe being composed, kept in the temporary ingredient table).
// Each call uses its own short-lived storage object of the diary.

#include "storage/IngredientRecord.h"
#include "storage/RecipeRecord.h"
#include "storage/TempIngredientRecord.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CDiaryDatabase;

class NutritionTables
{
public:
    // The open diary of the program, or none.
    static bool DiarySelected();
    static CDiaryDatabase OpenDiary();

    static std::vector<IngredientRecord> Ingredients();
    static std::vector<RecipeRecord> Recipes();
    static std::vector<TempIngredientRecord> WorkingSet();
    static std::optional<IngredientRecord> Ingredient(std::int32_t position);
    static std::optional<RecipeRecord> Recipe(std::int32_t position);
    // Removes the temporary ingredient table (nothing happens when there is none).
    static void EmptyWorkingSet();
};
