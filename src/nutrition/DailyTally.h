#pragma once

// The sums of the daily-calories page: every ticked ingredient or recipe row adds what its
// amount in grams contains, the energy worked out again by the energy rule. A recipe is
// scaled by its amount against its stored total weight; a recipe that has entries but a
// stored weight of 0 cannot be scaled, so it is left out and named in the result line
// instead of turning every total into a non-number.

#include "storage/IngredientRecord.h"
#include "storage/RecipeRecord.h"

#include <QString>
#include <QStringList>

class DailyTally
{
public:
    // The amount cell's text as a number: what strtod reads from its start, 0 for none.
    static float Amount(const QString& cellText);

    void AddIngredient(const IngredientRecord& ingredient, float amount);
    void AddRecipe(const RecipeRecord& recipe, float amount);

    // "FAT: %0.2f - CARBOHYDRATE: ... - KCALORIES: %0.2f", "NOTHING SELECTED!" when nothing
    // was added, and a note naming the recipes left out.
    QString ResultLine() const;

    float fat = 0;
    float carbohydrate = 0;
    float protein = 0;
    float weight = 0;
    float kilocalories = 0;
    bool ticked = false;
    QStringList leftOut; // recipes that could not be scaled
};
