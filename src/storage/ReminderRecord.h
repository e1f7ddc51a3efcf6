/*
 * Lays out a 68-byte recurring reminder: int64 date and time at 0 and 8, interval and weekday
 * bytes at 16 and 17, and a description filling 18..67. The accessors pass straight through to the
 * base's typed Get and Set and to its text helpers.
 */
#pragma once

// A recurring reminder, 68 bytes.

#include "ByteLayout.h"

#include <cstdint>

class ReminderRecord : public quilla::storage::FixedRecord<68>
{
public:
    static constexpr std::uint8_t kDeletedMark = 250;
    static constexpr quilla::storage::Field<std::int64_t> kDate{0};
    static constexpr quilla::storage::Field<std::int64_t> kTime{8};
    static constexpr quilla::storage::Field<std::uint8_t> kInterval{16};
    static constexpr quilla::storage::Field<std::uint8_t> kWeekday{17};
    // Fifty characters fill the field without a terminator.
    static constexpr quilla::storage::TextField kDescription{18, 50, 50};

    std::int64_t Date() const { return Get(kDate); }
    void SetDate(std::int64_t v) { Set(kDate, v); }
    std::int64_t Time() const { return Get(kTime); }
    void SetTime(std::int64_t v) { Set(kTime, v); }
    // Interval and weekday are raw bytes; these setters enforce no range on them.
    std::uint8_t Interval() const { return Get(kInterval); }
    void SetInterval(std::uint8_t v) { Set(kInterval, v); }
    std::uint8_t Weekday() const { return Get(kWeekday); }
    void SetWeekday(std::uint8_t v) { Set(kWeekday, v); }
    std::string Description() const { return Text(kDescription); }
    void SetDescription(std::string_view utf8) { SetText(kDescription, utf8); }
};

namespace quilla::storage::layout {
// The spans total 8 + 8 + 1 + 1 + 50 = 68 bytes, which the static_assert checks against kSize.
constexpr std::array<ByteSpan, 5> kReminderLayout = {{
    SpanOf(ReminderRecord::kDate), SpanOf(ReminderRecord::kTime), SpanOf(ReminderRecord::kInterval),
    SpanOf(ReminderRecord::kWeekday), SpanOf(ReminderRecord::kDescription)}};
static_assert(TilesExactly(kReminderLayout, ReminderRecord::kSize));
} // namespace quilla::storage::layout
