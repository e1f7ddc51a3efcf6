/*
 * Lays out a 60-byte planner record: an int64 date at 0, done and priority bytes at 8 and 9, and a
 * 50-byte description at 10. The accessors pass through to the base's typed Get and Set and to its
 * Text and SetText.
 */
#pragma once

// A planned item of a day, 60 bytes.

#include "ByteLayout.h"

#include <cstdint>

class PlannerRecord : public quilla::storage::FixedRecord<60>
{
public:
    static constexpr std::uint8_t kDeletedMark = 250;
    static constexpr quilla::storage::Field<std::int64_t> kDate{0};
    static constexpr quilla::storage::Field<std::uint8_t> kDone{8};
    static constexpr quilla::storage::Field<std::uint8_t> kPriority{9};
    static constexpr quilla::storage::TextField kDescription{10, 50};

    std::int64_t Date() const { return Get(kDate); }
    void SetDate(std::int64_t v) { Set(kDate, v); }
    // Any nonzero byte reads as done, while SetDone writes only 0 or 1.
    bool Done() const { return Get(kDone) != 0; }
    void SetDone(bool done) { Set(kDone, static_cast<std::uint8_t>(done ? 1 : 0)); }
    std::uint8_t Priority() const { return Get(kPriority); }
    void SetPriority(std::uint8_t v) { Set(kPriority, v); }
    std::string Description() const { return Text(kDescription); }
    void SetDescription(std::string_view utf8) { SetText(kDescription, utf8); }
};

namespace quilla::storage::layout {
// The spans cover 8 + 1 + 1 + 50 = 60 bytes; the static_assert checks them against kSize.
constexpr std::array<ByteSpan, 4> kPlannerLayout = {{
    SpanOf(PlannerRecord::kDate), SpanOf(PlannerRecord::kDone), SpanOf(PlannerRecord::kPriority),
    SpanOf(PlannerRecord::kDescription)}};
static_assert(TilesExactly(kPlannerLayout, PlannerRecord::kSize));
} // namespace quilla::storage::layout
