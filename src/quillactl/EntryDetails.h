#pragma once

// The health pages of an entry in words: the fibromyalgia ratings and measurements, and the
// body pain map by region and kind. Only what the user set is listed: a rating without a
// chosen button (-1), a region without pain (0) and a measurement never entered (0, what a
// new entry stores) are left out.

#include "storage/EntryRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace quilla::ctl {

using NamedValues = std::vector<std::pair<std::string, std::string>>;

class EntryDetails
{
public:
    // "Sleep" -> "10 of 10" (a stored 9: the tenth button), in the order of the page.
    static NamedValues Ratings(const EntryRecord& record);
    // "Body temperature" -> "36.9", "Outdoor humidity" -> "55 %".
    static NamedValues Measurements(const EntryRecord& record);
    // "Region 3 (first figure, back)" -> "Burning"; a kind outside the table by its number.
    static NamedValues PainRegions(const EntryRecord& record);

    // "Shooting" .. "Pinning" for 1..6; "N/A" for 0; "kind N" otherwise.
    static std::string PainKindName(int kind);
    // The region's name as the body pain map page names its list.
    static std::string RegionName(int region);
};

} // namespace quilla::ctl
