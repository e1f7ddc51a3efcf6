/*
 * Turns an entry record's health pages into (name, text) pairs: each rating, temperature, humidity
 * and pain region is read by its index and kept only when it differs from its unset value. Pain
 * regions are named through PainKindName and RegionName, which can also be called alone.
 */
#include "quillactl/EntryDetails.h"

#include <array>
#include <cstdio>

namespace quilla::ctl {

namespace {

// Indexed by the stored pain kind. Kind 0 is "N/A", which PainRegions never lists because it skips
// kind 0.
constexpr std::array<const char*, 7> kPainKinds = {"N/A",      "Shooting", "Stabbing", "Burning",
                                                   "Numbness", "Aching",   "Pinning"};

std::string Number(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 36.9f, widened to 36.900001…,
    // prints as "36.9".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

NamedValues EntryDetails::Ratings(const EntryRecord& r)
{
    NamedValues out;
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        const int value = r.Rating(i);
        if (value < 0) {
            continue; // no button chosen
        }
        // Stored buttons run from 0, so a stored 0 reads "1 of 10" and a stored 9 reads "10 of
        // 10".
        out.emplace_back(EntryRecord::kRatingNames[static_cast<std::size_t>(i)],
                         std::to_string(value + 1) + " of 10");
    }
    return out;
}

NamedValues EntryDetails::Measurements(const EntryRecord& r)
{
    NamedValues out;
    const std::pair<const char*, float> temperatures[] = {
        {"Body temperature", r.Get(EntryRecord::kBodyTemperature)},
        {"Outdoor temperature", r.Get(EntryRecord::kOutdoorTemperature)},
        {"Indoor temperature", r.Get(EntryRecord::kIndoorTemperature)}};
    for (const auto& [name, value] : temperatures) {
        // An exact comparison: a reading of 0.0 cannot be told from one never entered, so it is
        // left out as well.
        if (value != 0.0f) {
            out.emplace_back(name, Number(value));
        }
    }
    const std::pair<const char*, std::int32_t> humidities[] = {
        {"Outdoor humidity", r.Get(EntryRecord::kOutdoorHumidity)},
        {"Indoor humidity", r.Get(EntryRecord::kIndoorHumidity)}};
    for (const auto& [name, value] : humidities) {
        if (value != 0) {
            out.emplace_back(name, std::to_string(value) + " %");
        }
    }
    return out;
}

NamedValues EntryDetails::PainRegions(const EntryRecord& r)
{
    NamedValues out;
    for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
        const int kind = r.BodyRegion(i);
        if (kind != 0) {
            out.emplace_back(RegionName(i), PainKindName(kind));
        }
    }
    return out;
}

std::string EntryDetails::PainKindName(int kind)
{
    // Anything outside 0..6 is shown by its number, for example 9 gives "kind 9" and -2 gives
    // "kind -2".
    if (kind >= 0 && kind < static_cast<int>(kPainKinds.size())) {
        return kPainKinds[static_cast<std::size_t>(kind)];
    }
    return "kind " + std::to_string(kind);
}

// Regions 0..9 belong to the first figure. Region 9 gives "Region 10 (first figure, back)" and
// region 10 gives "Region 11 (second figure, front)".
std::string EntryDetails::RegionName(int region)
{
    // The first figure is the body seen from behind, the second from the front.
    return "Region " + std::to_string(region + 1) +
           (region < 10 ? " (first figure, back)" : " (second figure, front)");
}

} // namespace quilla::ctl
