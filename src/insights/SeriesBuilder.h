#pragma once

// Turns a diary's entry records, configuration and medications into daily series: the mood
// and every other parameter enabled in the configuration (under its configured name), the 21
// fibromyalgia ratings and five measurements, the number of marked pain regions and the number
// of medications issued by each day. Days are local calendar days; a day with several entries
// gets their mean, and a day on which a quantity was left unset gets no value for it.
//
// What "unset" is, kind by kind, as the entry editor stores it:
// - ratings: -1 (no button chosen); shown here as the button's number, 1 to 10;
// - real and whole-number parameters and the five measurements: 0, which a new entry holds
//   until the user types a number (a humidity of 0 % or a body temperature of 0 is no reading);
// - mood, the scales, yes/no, weather, spin and choice parameters always hold a value;
// - the pain map always says how many regions are marked, 0 included.
// Values outside what the editor can store (a damaged record) count as unset.

#include "insights/DailySeries.h"
#include "insights/DayRange.h"
#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"
#include "storage/MedicationRecord.h"

#include <vector>

namespace quilla::insights {

class SeriesBuilder
{
public:
    static SeriesSet Build(const std::vector<EntryRecord>& entries, const DiaryConfig& config,
                           const std::vector<MedicationRecord>& medications,
                           const DayRange& range = {});

    // The local calendar day of a diary time; nothing when the calendar cannot show it.
    static std::optional<std::int64_t> LocalDay(std::int64_t seconds);
};

} // namespace quilla::insights
