#pragma once

// Whole tables of the nutrition section read at once, and the working set of the cookbook
// (the ingredients of the recipe being composed, kept in the temporary ingredient table), for
// the session's diary. Each call uses its own short-lived storage object of the diary.

#include "storage/IngredientRecord.h"
#include "storage/RecipeRecord.h"
#include "storage/TempIngredientRecord.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CDiaryDatabase;
class DiarySession;

class NutritionTables
{
public:
    explicit NutritionTables(DiarySession& session) : m_session(session) {}

    DiarySession& Session() const { return m_session; }
    bool DiarySelected() const;
    bool Writable() const;
    CDiaryDatabase Storage() const;

    std::vector<IngredientRecord> Ingredients() const;
    std::vector<RecipeRecord> Recipes() const;
    std::vector<TempIngredientRecord> WorkingSet() const;
    std::optional<IngredientRecord> Ingredient(std::int32_t position) const;
    std::optional<RecipeRecord> Recipe(std::int32_t position) const;
    // Removes the temporary ingredient table (nothing happens when there is none, or while the
    // diary is read-only).
    void EmptyWorkingSet() const;

private:
    DiarySession& m_session;
};
