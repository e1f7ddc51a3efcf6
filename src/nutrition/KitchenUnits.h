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
    // Kilocalories a day per pound of desired weight: the common rough rule (14 to 21).
    static int Factor(Sex sex, Activity activity);
    static constexpr double kKilogramsPerPound = 0.45359237;
    // Kilocalories a day that keep a body at that weight (kg); the weight is turned into
    // pounds first, as the factors are per pound.
    static float MaintenanceCalories(float weight, Sex sex, Activity activity);
};
