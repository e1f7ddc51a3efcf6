#pragma once

// One ingredient of a recipe with the values the amount used contains, 52 bytes.
// Its number fields stand in another order than an ingredient's.

#include "ByteLayout.h"

class TempIngredientRecord : public quilla::storage::FixedRecord<52>
{
public:
    static constexpr quilla::storage::TextField kName{0, 32, 29};
    static constexpr quilla::storage::Field<float> kFat{32};
    static constexpr quilla::storage::Field<float> kCarbohydrate{36};
    static constexpr quilla::storage::Field<float> kProtein{40};
    static constexpr quilla::storage::Field<float> kKilocalories{44};
    static constexpr quilla::storage::Field<float> kAmount{48};

    std::string Name() const { return Text(kName); }
    void SetName(std::string_view utf8) { SetText(kName, utf8); }
};

namespace quilla::storage::layout {
constexpr std::array<ByteSpan, 6> kTempIngredientLayout = {{
    SpanOf(TempIngredientRecord::kName), SpanOf(TempIngredientRecord::kFat),
    SpanOf(TempIngredientRecord::kCarbohydrate), SpanOf(TempIngredientRecord::kProtein),
    SpanOf(TempIngredientRecord::kKilocalories), SpanOf(TempIngredientRecord::kAmount)}};
static_assert(TilesExactly(kTempIngredientLayout, TempIngredientRecord::kSize));
} // namespace quilla::storage::layout
