/*
 * Builds stored recipe records from weighed ingredient entries and reads them back. Sum adds each
 * entry's amount, fat, carbohydrate, protein and energy. Build keeps at most kMaxIngredients
 * entries, copies them into the record's slots and stores their count and four of the sums.
 * Entries returns the slots that the record's usable count covers.
 */
#include "nutrition/RecipeComposer.h"

#include <algorithm>

RecipeComposer::Totals RecipeComposer::Sum(const std::vector<TempIngredientRecord>& entries)
{
    Totals t;
    for (const TempIngredientRecord& e : entries) {
        t.amount += e.Get(TempIngredientRecord::kAmount);
        t.fat += e.Get(TempIngredientRecord::kFat);
        t.carbohydrate += e.Get(TempIngredientRecord::kCarbohydrate);
        t.protein += e.Get(TempIngredientRecord::kProtein);
        t.kilocalories += e.Get(TempIngredientRecord::kKilocalories);
    }
    return t;
}

RecipeRecord RecipeComposer::Build(const std::string& name, const std::string& description,
                                   const std::string& method,
                                   const std::vector<TempIngredientRecord>& entries)
{
    RecipeRecord r;
    r.SetName(name);
    r.SetText(RecipeRecord::kDescription, description);
    r.SetText(RecipeRecord::kMethod, method);
    // Entries past the limit are dropped before summing, so with 35 entries only the first 30 are
    // stored, and the totals cover those 30 alone.
    const int count = static_cast<int>(std::min<std::size_t>(entries.size(), kMaxIngredients));
    const std::vector<TempIngredientRecord> kept(entries.begin(), entries.begin() + count);
    for (int i = 0; i < count; ++i) {
        r.SetIngredient(i, kept[static_cast<std::size_t>(i)]);
    }
    const Totals t = Sum(kept);
    r.Set(RecipeRecord::kIngredientCount, static_cast<std::int32_t>(count));
    r.Set(RecipeRecord::kTotalFat, t.fat);
    r.Set(RecipeRecord::kTotalCarbohydrate, t.carbohydrate);
    r.Set(RecipeRecord::kTotalProtein, t.protein);
    r.Set(RecipeRecord::kTotalWeight, t.amount);
    return r;
}

std::vector<TempIngredientRecord> RecipeComposer::Entries(const RecipeRecord& recipe)
{
    std::vector<TempIngredientRecord> entries;
    for (int i = 0; i < recipe.UsableIngredientCount(); ++i) {
        entries.push_back(recipe.Ingredient(i));
    }
    return entries;
}
