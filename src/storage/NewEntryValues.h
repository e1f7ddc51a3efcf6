#pragma once

// What an entry holds before the user sets anything: no fibromyalgia rating chosen (-1; a 0
// would read as the button "1") and each spin at its configured lower bound. The entry
// editor starts a new entry this way, and so must every path that adds entries on the
// user's behalf (imports), or each imported entry would claim ratings nobody gave.

#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"

namespace quilla::storage {

inline void ApplyNewEntryValues(const DiaryConfig& config, EntryRecord& record)
{
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        record.SetRating(r, -1);
    }
    for (int k = 0; k < 3; ++k) {
        record.SetSpin(k, static_cast<std::int8_t>(config.SpinLow(k)));
    }
}

} // namespace quilla::storage
