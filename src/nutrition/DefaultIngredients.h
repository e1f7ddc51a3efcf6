#pragma once

// The hundred ingredients "Generate Default" adds: common foods with their fat, carbohydrate
// and protein per 100 g, and the energy worked out by the energy rule.

#include "storage/IngredientRecord.h"

#include <array>
#include <vector>

class DefaultIngredients
{
public:
    static constexpr int kCount = 100;
    // In the order they are added (not sorted).
    static std::vector<IngredientRecord> Records();
};
