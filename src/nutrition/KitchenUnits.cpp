#include "nutrition/KitchenUnits.h"

float KitchenUnits::ToGrams(Measure measure, float count)
{
    // A tablespoon holds three teaspoons, a quart two pints; the divisions stay where they
    // have always been, so results match to the last digit.
    double grams = 0;
    switch (measure) {
    case Measure::Teaspoon:
        grams = count / 3 * 14.79;
        break;
    case Measure::Tablespoon:
        grams = count * 14.79;
        break;
    case Measure::Cup:
        grams = count * 236.6;
        break;
    case Measure::Quart:
        grams = count * 946.4;
        break;
    case Measure::Pint:
        grams = count * 946.4 / 2;
        break;
    case Measure::Ounce:
        grams = count * 28.35;
        break;
    case Measure::Pound:
        grams = count * 453.59;
        break;
    }
    return static_cast<float>(grams);
}

int KitchenUnits::Factor(Sex sex, Activity activity)
{
    if (activity == Activity::Active) {
        return sex == Sex::Male ? 21 : 18;
    }
    return sex == Sex::Male ? 16 : 14;
}

float KitchenUnits::MaintenanceCalories(float weight, Sex sex, Activity activity)
{
    return static_cast<float>(Factor(sex, activity) * static_cast<double>(weight) /
                              kKilogramsPerPound);
}
