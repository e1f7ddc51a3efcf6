#pragma once

// Kitchen measures in grams and the maintenance energy of a desired body weight, for the
// units calculator.

#include <array>

class KitchenUnits
{
public:
    enum class Measure { Teaspoon, Tablespoon, Cup, Quart, Pint, Ounce, Pound };
    static constexpr std::array<Measure, 7> kMeasures = {
        Measure::Teaspoon, Measure::Tablespoon, Measure::Cup,  Measure::Quart,
        Measure::Pint,     Measure::Ounce,      Measure::Pound};

    // Grams in that many of the measure, single precision.
    static float ToGrams(Measure measure, float count);

    enum class Sex { Male, Female };
    enum class Activity { Active, Sedentary };
    // Kilocalories a day per kilogram of desired weight.
    static int Factor(Sex sex, Activity activity);
    // Kilocalories a day that keep a body at that weight (kg).
    static float MaintenanceCalories(float weight, Sex sex, Activity activity);
};
