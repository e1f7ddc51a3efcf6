#pragma once

// A recipe put together from weighed ingredients: the sums its list shows in the "TOTALS:"
// row, the limit of thirty entries, and the record that "Save Recipe" stores.

#include "storage/RecipeRecord.h"
#include "storage/TempIngredientRecord.h"

#include <string>
#include <vector>

class RecipeComposer
{
public:
    static constexpr int kMaxIngredients = RecipeRecord::kMaxIngredients;

    struct Totals
    {
        float amount = 0;
        float fat = 0;
        float carbohydrate = 0;
        float protein = 0;
        float kilocalories = 0;
    };

    static Totals Sum(const std::vector<TempIngredientRecord>& entries);
    // Whether one more entry may join a working set of this size.
    static bool HasRoomFor(std::size_t entries) { return entries < kMaxIngredients; }
    // The stored recipe: the entries in order (at most thirty), the count and the sums of fat,
    // carbohydrate, protein and weight. No energy total is stored.
    static RecipeRecord Build(const std::string& name, const std::string& description,
                              const std::string& method,
                              const std::vector<TempIngredientRecord>& entries);
    // The entries a stored recipe holds (as many as its count says, at most thirty).
    static std::vector<TempIngredientRecord> Entries(const RecipeRecord& recipe);
};
