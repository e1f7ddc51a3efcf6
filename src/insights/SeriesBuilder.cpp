/*
 * Builds the daily series. Definitions, each a name and a function that reads one value from an
 * entry record, are assembled from the configuration and the fixed health fields, then made
 * distinct by name. They are applied to every entry whose local day lies inside the range. Entries
 * fall on a day axis that runs from the first to the last entry day, with gaps capped at
 * kLongPause, and each series holds the mean of the day or kMissing. A medication count series
 * comes last, when there are medications.
 */
#include "insights/SeriesBuilder.h"

#include "recurrence/CivilDate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace quilla::insights {

namespace {

using E = EntryRecord;
using G = DiaryConfig::Group;

// One series to build. The value function gives kMissing for an unset or out-of-range field, and
// MakeNamesUnique tries the qualifier before falling back to a number.
struct Definition
{
    std::string name;
    std::function<double(const EntryRecord&)> value; // NaN when unset
    // Said after the name when another series has taken it.
    std::string qualifier = {};
};

// Bounds are inclusive: a mood of 3 is kept and 4 gives kMissing.
double InRange(double v, double low, double high)
{
    return v >= low && v <= high ? v : DailySeries::kMissing;
}

// Real and whole numbers: 0 is what an untouched field holds.
double Typed(double v)
{
    return std::isfinite(v) && v != 0.0 ? v : DailySeries::kMissing;
}

// An empty caption falls back to the fixed name, so every series has a name before MakeNamesUnique
// runs.
std::string NameOf(const DiaryConfig& config, G group, const char* fallback)
{
    std::string caption = config.Caption(group);
    return caption.empty() ? fallback : caption;
}

// The enabled basic parameters in the entry editor's order.
void AddParameters(const DiaryConfig& config, std::vector<Definition>& out)
{
    // Disabled groups add nothing, so both the list and the positions of the series depend on the
    // configuration.
    const auto add = [&](G group, std::string name, std::function<double(const E&)> value) {
        if (config.Enabled(group)) {
            out.push_back({std::move(name), std::move(value)});
        }
    };
    add(G::Mood, "Mood", [](const E& r) { return InRange(r.Get(E::kMood), -3, 3); });
    add(G::Dream, NameOf(config, G::Dream, "Dream"),
        [](const E& r) { return InRange(r.Get(E::kScale5), -2, 2); });
    add(G::Fatigue, NameOf(config, G::Fatigue, "Fatigue"),
        [](const E& r) { return InRange(r.Get(E::kScale3), -2, 0); });
    add(G::Shape, NameOf(config, G::Shape, "Shape"),
        [](const E& r) { return InRange(r.Get(E::kScale4), -3, 0); });
    // Yes/no series are never missing: any nonzero stored value counts as 1.
    add(G::YesNo1, NameOf(config, G::YesNo1, "Yes/no 1"),
        [](const E& r) { return r.Get(E::kCheckMark1) != 0 ? 1.0 : 0.0; });
    add(G::YesNo2, NameOf(config, G::YesNo2, "Yes/no 2"),
        [](const E& r) { return r.Get(E::kCheckMark2) != 0 ? 1.0 : 0.0; });
    add(G::Real1, NameOf(config, G::Real1, "Real number 1"),
        [](const E& r) { return Typed(r.Get(E::kFloat1)); });
    add(G::Real2, NameOf(config, G::Real2, "Real number 2"),
        [](const E& r) { return Typed(r.Get(E::kFloat2)); });
    add(G::Integer1, NameOf(config, G::Integer1, "Whole number 1"),
        [](const E& r) { return Typed(r.Get(E::kInteger1)); });
    add(G::Integer2, NameOf(config, G::Integer2, "Whole number 2"),
        [](const E& r) { return Typed(r.Get(E::kInteger2)); });
    add(G::Weather, "Weather", [](const E& r) { return InRange(r.Get(E::kWeather), 0, 4); });
    const G spins[] = {G::Spin1, G::Spin2, G::Spin3};
    const char* spinNames[] = {"Spin 1", "Spin 2", "Spin 3"};
    for (int k = 0; k < 3; ++k) {
        add(spins[k], NameOf(config, spins[k], spinNames[k]),
            [k](const E& r) { return InRange(r.Spin(k), -3, 3); });
    }
    const G choices[] = {G::Choice1, G::Choice2, G::Choice3};
    const char* choiceNames[] = {"Choice 1", "Choice 2", "Choice 3"};
    for (int k = 0; k < 3; ++k) {
        add(choices[k], NameOf(config, choices[k], choiceNames[k]),
            [k](const E& r) { return InRange(r.Combo(k), 0, DiaryConfig::kChoiceMaxNames - 1); });
    }
}

void AddHealth(std::vector<Definition>& out)
{
    // Each rating is named from kRatingNames. When that name is already taken by an earlier
    // series, it becomes "Name (fibromyalgia)".
    for (int i = 0; i < E::kRatingCount; ++i) {
        out.push_back({std::string(E::kRatingNames[static_cast<std::size_t>(i)]),
                       [i](const E& r) {
                           // Example: a stored 4 gives 5. The unset −1 fails InRange, so the value
                           // stays missing.
                           const double v = InRange(r.Rating(i), 0, 9);
                           return v + 1.0; // the button's number; NaN stays NaN
                       },
                       "fibromyalgia"});
    }
    const auto temperature = [](float v) {
        // Exactly 0 counts as no reading, as in Typed.
        return std::isfinite(v) && v != 0.0F ? static_cast<double>(v) : DailySeries::kMissing;
    };
    // Only 1 to 100 counts as a humidity reading.
    const auto humidity = [](std::int32_t v) { return InRange(v, 1, 100); };
    out.push_back(
        {"Body temperature", [=](const E& r) { return temperature(r.Get(E::kBodyTemperature)); }});
    out.push_back({"Outdoor temperature",
                   [=](const E& r) { return temperature(r.Get(E::kOutdoorTemperature)); }});
    out.push_back({"Indoor temperature",
                   [=](const E& r) { return temperature(r.Get(E::kIndoorTemperature)); }});
    out.push_back(
        {"Outdoor humidity", [=](const E& r) { return humidity(r.Get(E::kOutdoorHumidity)); }});
    out.push_back(
        {"Indoor humidity", [=](const E& r) { return humidity(r.Get(E::kIndoorHumidity)); }});
    out.push_back({"Pain regions", [](const E& r) {
                       // Counts the regions whose kind is 1 to 6, so the result runs from 0 to
                       // kBodyRegions and is never missing.
                       int marked = 0;
                       for (int i = 0; i < E::kBodyRegions; ++i) {
                           const std::uint8_t kind = r.BodyRegion(i);
                           marked += kind >= 1 && kind <= 6 ? 1 : 0;
                       }
                       return static_cast<double>(marked);
                   }});
}

// Configured names may repeat each other or the fixed ones (the default fatigue scale and the
// fatigue rating are both "Fatigue"): a later one says which it is, or gets a number, so that
// every series has a name of its own.
void MakeNamesUnique(std::vector<Definition>& definitions)
{
    // Example: for the names Fatigue, Fatigue with the qualifier fibromyalgia, and Fatigue without
    // one, the second becomes "Fatigue (fibromyalgia)" and the third "Fatigue (2)".
    std::set<std::string> taken;
    for (Definition& d : definitions) {
        std::string name = d.name;
        if (taken.count(name) != 0 && !d.qualifier.empty()) {
            name = d.name + " (" + d.qualifier + ")";
        }
        // Numbers build on the bare name, even after a qualified name was tried, and count up
        // until a name is free.
        for (int n = 2; taken.count(name) != 0; ++n) {
            name = d.name + " (" + std::to_string(n) + ")";
        }
        d.name = name;
        taken.insert(name);
    }
}

} // namespace

std::optional<std::int64_t> SeriesBuilder::LocalDay(std::int64_t seconds)
{
    // A time the calendar conversion rejects yields nothing, and its entry is left out of every
    // series.
    const auto local = recurrence::ToLocal(seconds);
    if (!local) {
        return std::nullopt;
    }
    return local->date.DayNumber();
}

SeriesSet SeriesBuilder::Build(const std::vector<EntryRecord>& entries, const DiaryConfig& config,
                               const std::vector<MedicationRecord>& medications,
                               const DayRange& range)
{
    std::vector<Definition> definitions;
    AddParameters(config, definitions);
    AddHealth(definitions);
    MakeNamesUnique(definitions);

    std::vector<std::pair<std::int64_t, const EntryRecord*>> dated;
    dated.reserve(entries.size());
    for (const EntryRecord& e : entries) {
        if (const auto day = LocalDay(e.DateTime()); day && range.Contains(*day)) {
            dated.emplace_back(*day, &e);
        }
    }
    // The days from the first to the last entry within the range (a range wider than the
    // diary costs nothing), long pauses shortened.
    std::vector<std::int64_t> entryDays;
    for (const auto& [day, record] : dated) {
        entryDays.push_back(day);
    }
    std::sort(entryDays.begin(), entryDays.end());
    // Sorting and deduplicating turn several entries on one day into a single day of the axis.
    entryDays.erase(std::unique(entryDays.begin(), entryDays.end()), entryDays.end());
    SeriesSet set;
    for (std::size_t k = 0; k < entryDays.size(); ++k) {
        if (k > 0) {
            // Example: entry days 10 and 14 give a gap of 3. Days 11 to 13 are inserted when
            // kLongPause is at least 3; otherwise only the first kLongPause of them are.
            const std::int64_t gap = entryDays[k] - entryDays[k - 1] - 1;
            for (std::int64_t g = 1; g <= std::min(gap, SeriesSet::kLongPause); ++g) {
                set.days.push_back(entryDays[k - 1] + g);
            }
        }
        set.days.push_back(entryDays[k]);
    }
    set.firstDay = set.days.empty() ? 0 : set.days.front();
    set.dayCount = set.days.size();
    // Capped pauses leave holes in the axis, so a day's position is found by binary search rather
    // than by subtracting firstDay. Every dated day is on the axis.
    const auto positionOf = [&](std::int64_t day) {
        return static_cast<std::size_t>(std::lower_bound(set.days.begin(), set.days.end(), day) -
                                        set.days.begin());
    };

    const std::size_t width = definitions.size();
    // Sums and counts are laid out series by series: series k at day position d sits at k·dayCount
    // + d.
    std::vector<double> sums(width * set.dayCount, 0.0);
    std::vector<int> counts(width * set.dayCount, 0);
    std::vector<bool> written(set.dayCount, false);
    for (const auto& [day, record] : dated) {
        const std::size_t d = positionOf(day);
        // Marks the days that have an entry, even when all of its values are missing; days that
        // only fill a pause stay unmarked.
        written[d] = true;
        for (std::size_t k = 0; k < width; ++k) {
            const double v = definitions[k].value(*record);
            if (DailySeries::Has(v)) {
                sums[k * set.dayCount + d] += v;
                ++counts[k * set.dayCount + d];
            }
        }
    }
    for (std::size_t k = 0; k < width; ++k) {
        DailySeries s;
        s.name = definitions[k].name;
        s.values.assign(set.dayCount, DailySeries::kMissing);
        for (std::size_t d = 0; d < set.dayCount; ++d) {
            // A day with no counted value keeps kMissing. Otherwise it gets the mean: moods 1 and
            // 2 on one day give 1.5.
            if (const int n = counts[k * set.dayCount + d]; n > 0) {
                s.values[d] = sums[k * set.dayCount + d] / n;
            }
        }
        set.series.push_back(std::move(s));
    }

    // Medications in use on a day: those issued on it or before. The list keeps no end date,
    // so a medication counts from its issue on. Counted on the days the diary was written.
    if (!medications.empty()) {
        std::vector<std::int64_t> issued;
        for (const MedicationRecord& m : medications) {
            // A medication whose issue time cannot be converted is left out of the count.
            if (const auto day = LocalDay(m.Get(MedicationRecord::kDateIssued))) {
                issued.push_back(*day);
            }
        }
        std::sort(issued.begin(), issued.end());
        DailySeries s;
        s.name = "Medications";
        s.values.assign(set.dayCount, DailySeries::kMissing);
        for (std::size_t d = 0; d < set.dayCount; ++d) {
            // Only written days get a count. Example: with issue days {5, 9, 9}, day 9 gives
            // upper_bound index 3, so three medications.
            if (written[d]) {
                const std::int64_t day = set.DayAt(d);
                s.values[d] = static_cast<double>(
                    std::upper_bound(issued.begin(), issued.end(), day) - issued.begin());
            }
        }
        std::set<std::string> taken;
        for (const DailySeries& other : set.series) {
            taken.insert(other.name);
        }
        // Renamed only when another series already holds the name, numbering from 2.
        for (int n = 2; taken.count(s.name) != 0; ++n) {
            s.name = "Medications (" + std::to_string(n) + ")";
        }
        set.series.push_back(std::move(s));
    }
    return set;
}

} // namespace quilla::insights
