/*
 * Lays out a 3760-byte recipe: name and description text, a stored ingredient count, four float
 * totals, thirty fixed ingredient slots and a 2048-byte method text. Each ingredient is copied
 * whole into or out of its slot by offset. Callers therefore work on detached TempIngredientRecord
 * values and must write any change back with SetIngredient.
 */
#pragma once

// A recipe of the cookbook, 3760 bytes, holding up to 30 ingredients with their amounts.

#include "ByteLayout.h"
#include "TempIngredientRecord.h"

#include <algorithm>
#include <cstring>

class RecipeRecord : public quilla::storage::FixedRecord<3760>
{
public:
    static constexpr int kMaxIngredients = 30;
    static constexpr quilla::storage::TextField kName{0, 30};
    static constexpr quilla::storage::TextField kDescription{30, 100};
    static constexpr quilla::storage::Field<std::int32_t> kIngredientCount{132};
    static constexpr quilla::storage::Field<float> kTotalFat{136};
    static constexpr quilla::storage::Field<float> kTotalCarbohydrate{140};
    static constexpr quilla::storage::Field<float> kTotalProtein{144};
    static constexpr quilla::storage::Field<float> kTotalWeight{148};
    // Thirty slots run from 152 up to the method at 1712, so each TempIngredientRecord takes 52
    // bytes, as the layout check requires.
    static constexpr quilla::storage::ByteSpan kIngredients{152, kMaxIngredients * TempIngredientRecord::kSize};
    static constexpr quilla::storage::TextField kMethod{1712, 2048};

    std::string Name() const { return Text(kName); }
    void SetName(std::string_view utf8) { SetText(kName, utf8); }

    // i must be in 0..29; loops should stop at UsableIngredientCount, not at the raw stored count.
    TempIngredientRecord Ingredient(int i) const
    {
        TempIngredientRecord r;
        std::memcpy(r.data(), data() + IngredientOffset(i), TempIngredientRecord::kSize);
        return r;
    }
    void SetIngredient(int i, const TempIngredientRecord& r)
    {
        std::memcpy(data() + IngredientOffset(i), r.data(), TempIngredientRecord::kSize);
    }
    // The number of meaningful ingredient entries, whatever the stored count says.
    int UsableIngredientCount() const { return std::clamp(Get(kIngredientCount), 0, kMaxIngredients); }

private:
    // Slot i starts at 152 + 52 * i; for example, slot 29 starts at 1660 and ends exactly at 1712.
    static std::size_t IngredientOffset(int i)
    {
        return kIngredients.offset + TempIngredientRecord::kSize * static_cast<std::size_t>(i);
    }
};

namespace quilla::storage::layout {
// The {130, 2} span names the two bytes between the description and the count, which no field
// covers, so the list still tiles all 3760 bytes.
constexpr std::array<ByteSpan, 10> kRecipeLayout = {{
    SpanOf(RecipeRecord::kName), SpanOf(RecipeRecord::kDescription), {130, 2},
    SpanOf(RecipeRecord::kIngredientCount), SpanOf(RecipeRecord::kTotalFat),
    SpanOf(RecipeRecord::kTotalCarbohydrate), SpanOf(RecipeRecord::kTotalProtein),
    SpanOf(RecipeRecord::kTotalWeight), RecipeRecord::kIngredients, SpanOf(RecipeRecord::kMethod)}};
static_assert(TilesExactly(kRecipeLayout, RecipeRecord::kSize));
} // namespace quilla::storage::layout
