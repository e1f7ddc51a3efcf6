/*
 * Runs the arithmetic behind the daily-calories sums. Amount parses a cell, AddIngredient or
 * AddRecipe is called once per ticked row, and ResultLine is read after all rows have been added.
 */
#include "nutrition/DailyTally.h"

#include "nutrition/EnergyRule.h"

#include <charconv>

float DailyTally::Amount(const QString& cellText)
{
    // Read as in the POSIX locale whatever the user's locale is; reading stops at the first
    // character that does not fit.
    const QByteArray text = cellText.trimmed().toLatin1();
    double value = 0;
    if (std::from_chars(text.constData(), text.constData() + text.size(), value).ec !=
        std::errc()) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

void DailyTally::AddIngredient(const IngredientRecord& ingredient, float amount)
{
    // Ingredient values are per 100 g, so 250 g of an ingredient with 8 g fat adds 8 * 250 / 100 =
    // 20 g fat. The energy is worked out from the three nutrients, not taken from the stored
    // kilocalories.
    const float f = ingredient.Get(IngredientRecord::kFat) * amount / 100.0f;
    const float c = ingredient.Get(IngredientRecord::kCarbohydrate) * amount / 100.0f;
    const float p = ingredient.Get(IngredientRecord::kProtein) * amount / 100.0f;
    kilocalories += EnergyRule::Kilocalories(f, c, p);
    fat += f;
    carbohydrate += c;
    protein += p;
    weight += amount;
    ticked = true;
}

void DailyTally::AddRecipe(const RecipeRecord& recipe, float amount)
{
    const int count = recipe.UsableIngredientCount();
    const float total = recipe.Get(RecipeRecord::kTotalWeight);
    // A recipe with no usable entries skips the loop but still adds its weight and ticks the
    // tally. A total of 0 matters only when there is an entry to divide.
    if (count > 0 && total == 0.0f) {
        leftOut << QString::fromStdString(recipe.Name());
        return;
    }
    for (int i = 0; i < count; ++i) {
        const TempIngredientRecord e = recipe.Ingredient(i);
        // Entries hold what the whole recipe contains. A 200 g serving of a 400 g recipe therefore
        // takes half of each entry: an entry with 10 g fat gives 200 * 10 / 400 = 5 g.
        const float f = amount * e.Get(TempIngredientRecord::kFat) / total;
        const float c = amount * e.Get(TempIngredientRecord::kCarbohydrate) / total;
        const float p = amount * e.Get(TempIngredientRecord::kProtein) / total;
        kilocalories += EnergyRule::Kilocalories(f, c, p);
        fat += f;
        carbohydrate += c;
        protein += p;
    }
    weight += amount;
    ticked = true;
}

QString DailyTally::ResultLine() const
{
    QString line;
    if (ticked) {
        line = QString::asprintf(
            "FAT: %0.2f - CARBOHYDRATE: %0.2f - PROTEIN: %0.2f - WEIGHT: %0.2f - KCALORIES: %0.2f",
            static_cast<double>(fat), static_cast<double>(carbohydrate),
            static_cast<double>(protein), static_cast<double>(weight),
            static_cast<double>(kilocalories));
    } else if (leftOut.isEmpty()) {
        return QStringLiteral("NOTHING SELECTED!");
    }
    // The note can follow the sums, or it can stand alone when every added recipe was left out.
    if (!leftOut.isEmpty()) {
        const QString note = QStringLiteral("NOT COUNTED, total weight of 0 g: %1")
                                 .arg(leftOut.join(QStringLiteral(", ")));
        line = line.isEmpty() ? note : line + QStringLiteral(" - ") + note;
    }
    return line;
}
