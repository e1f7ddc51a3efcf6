/*
 * Maps a 48-byte ingredient record onto named fields: a 32-byte name area, then four floats at 32,
 * 36, 40 and 44. The layout list below lets the build check these spans against the record size.
 */
#pragma once

// An ingredient with its nutritional values per 100 g, 48 bytes.

#include "ByteLayout.h"

class IngredientRecord : public quilla::storage::FixedRecord<48>
{
public:
    // 29 characters; the field's last two bytes are reserved.
    static constexpr quilla::storage::TextField kName{0, 32, 29};
    static constexpr quilla::storage::Field<float> kKilocalories{32};
    static constexpr quilla::storage::Field<float> kFat{36};
    static constexpr quilla::storage::Field<float> kCarbohydrate{40};
    static constexpr quilla::storage::Field<float> kProtein{44};

    std::string Name() const { return Text(kName); }
    void SetName(std::string_view utf8) { SetText(kName, utf8); }
};

namespace quilla::storage::layout {
// The static_assert below checks this list with TilesExactly against the 48 bytes, so moving or
// resizing a field without updating this list stops the build.
constexpr std::array<ByteSpan, 5> kIngredientLayout = {{
    SpanOf(IngredientRecord::kName), SpanOf(IngredientRecord::kKilocalories),
    SpanOf(IngredientRecord::kFat), SpanOf(IngredientRecord::kCarbohydrate),
    SpanOf(IngredientRecord::kProtein)}};
static_assert(TilesExactly(kIngredientLayout, IngredientRecord::kSize));
} // namespace quilla::storage::layout
