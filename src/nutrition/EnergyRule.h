#pragma once

// The arithmetic of the nutrition pages, kept apart from the windows: the energy of fat,
// carbohydrate and protein, and the share of an ingredient that a recipe uses. Everything is
// single precision, as the tables store it.

#include "storage/IngredientRecord.h"
#include "storage/TempIngredientRecord.h"

#include <string>

class EnergyRule
{
public:
    static constexpr float kPerGramProtein = 4.0f; // also carbohydrate
    static constexpr float kPerGramFat = 9.0f;

    // Kilocalories of that much fat, carbohydrate and protein (grams).
    static float Kilocalories(float fat, float carbohydrate, float protein);

    // An ingredient (values per 100 g) made from a name and its three nutrients.
    static IngredientRecord MakeIngredient(const std::string& name, float fat, float carbohydrate,
                                           float protein, float kilocalories);
    // What `amount` grams of the ingredient contain, as one entry of a recipe.
    static TempIngredientRecord Portion(const IngredientRecord& ingredient, float amount);
};
