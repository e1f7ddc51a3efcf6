/*
 * Lays out a 108-byte medication record: four text fields back to back (name 0..29, dosage 30..39,
 * frequency 40..69, doctor 70..99) and an int64 date at 100..107. Only the name has accessors; the
 * other fields are reached through these constants.
 */
#pragma once

// A medication of the diary, 108 bytes.

#include "ByteLayout.h"

class MedicationRecord : public quilla::storage::FixedRecord<108>
{
public:
    static constexpr quilla::storage::TextField kName{0, 30};
    static constexpr quilla::storage::TextField kDosage{30, 10};
    static constexpr quilla::storage::TextField kFrequency{40, 30};
    static constexpr quilla::storage::TextField kDoctor{70, 30};
    static constexpr quilla::storage::Field<std::int64_t> kDateIssued{100};

    std::string Name() const { return Text(kName); }
    void SetName(std::string_view utf8) { SetText(kName, utf8); }
};

namespace quilla::storage::layout {
// The five spans run from 0 to 108 with no gap, which the static_assert checks through
// TilesExactly.
constexpr std::array<ByteSpan, 5> kMedicationLayout = {{
    SpanOf(MedicationRecord::kName), SpanOf(MedicationRecord::kDosage),
    SpanOf(MedicationRecord::kFrequency), SpanOf(MedicationRecord::kDoctor),
    SpanOf(MedicationRecord::kDateIssued)}};
static_assert(TilesExactly(kMedicationLayout, MedicationRecord::kSize));
} // namespace quilla::storage::layout
