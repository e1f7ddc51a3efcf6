/*
 * Holds the energy formula and two record builders. MakeIngredient fills a record with values per
 * 100 g, and Portion scales such a record to the grams a recipe uses.
 */
#include "nutrition/EnergyRule.h"

float EnergyRule::Kilocalories(float fat, float carbohydrate, float protein)
{
    // Carbohydrate uses the protein factor. For example, 10 g protein, 20 g carbohydrate and 5 g
    // fat give 30 * 4 + 5 * 9 = 165 kcal.
    return (protein + carbohydrate) * kPerGramProtein + fat * kPerGramFat;
}

IngredientRecord EnergyRule::MakeIngredient(const std::string& name, float fat, float carbohydrate,
                                            float protein, float kilocalories)
{
    IngredientRecord r;
    r.SetName(name);
    r.Set(IngredientRecord::kFat, fat);
    r.Set(IngredientRecord::kCarbohydrate, carbohydrate);
    r.Set(IngredientRecord::kProtein, protein);
    r.Set(IngredientRecord::kKilocalories, kilocalories);
    return r;
}

TempIngredientRecord EnergyRule::Portion(const IngredientRecord& ingredient, float amount)
{
    // Stored kilocalories are scaled like the nutrients rather than worked out again. For example,
    // 50 g of an ingredient stored at 200 kcal gives 100 kcal.
    const auto share = [amount](float per100) { return per100 * amount / 100.0f; };
    TempIngredientRecord r;
    r.SetName(ingredient.Name());
    r.Set(TempIngredientRecord::kFat, share(ingredient.Get(IngredientRecord::kFat)));
    r.Set(TempIngredientRecord::kCarbohydrate,
          share(ingredient.Get(IngredientRecord::kCarbohydrate)));
    r.Set(TempIngredientRecord::kProtein, share(ingredient.Get(IngredientRecord::kProtein)));
    r.Set(TempIngredientRecord::kKilocalories,
          share(ingredient.Get(IngredientRecord::kKilocalories)));
    r.Set(TempIngredientRecord::kAmount, amount);
    return r;
}
