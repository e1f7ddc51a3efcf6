#pragma once

// The units calculator of the nutrition sheet (template 329): seven kitchen measures in grams,
// and the maintenance energy for a desired body weight. It stores nothing and needs no diary.

#include "controls/CCustomPropertyPage.h"
#include "nutrition/KitchenUnits.h"

#include <array>

class CQuillaPPCookingCalculator : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 329,
        kWeight = 2246,
        kSex = 2161,
        kActivity = 2160,
        kCalories = 2202,
    };
    // Input and result edits, in the order of KitchenUnits::kMeasures.
    static constexpr std::array<int, 7> kInputs = {2185, 2192, 2198, 2187, 2189, 2194, 2196};
    static constexpr std::array<int, 7> kResults = {2191, 2193, 2186, 2188, 2190, 2195, 2197};

    explicit CQuillaPPCookingCalculator(QWidget* parent = nullptr);

private:
    void Convert(std::size_t row);
    void ComputeCalories();
};
