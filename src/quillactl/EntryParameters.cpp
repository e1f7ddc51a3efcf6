/*
 * Lists an entry's parameters as (caption, value) pairs in a fixed order: scales, check marks,
 * real numbers, integers, weather, spins and choices. A group appears only when the diary
 * configuration enables it. Captions and value names come from the configuration. An empty caption
 * falls back to a fixed word, and an empty value name falls back to the raw stored number.
 */
#include "quillactl/EntryParameters.h"

#include <cstdio>

namespace quilla::ctl {
namespace {

// The name of value index `index` of a group, or the raw value when it has none.
std::string ValueName(const DiaryConfig& config, DiaryConfig::Group group, int index, int raw)
{
    // An empty name means the configuration gives none for that index.
    std::string name = config.ValueName(group, index);
    return name.empty() ? std::to_string(raw) : name;
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string CaptionOr(const DiaryConfig& config, DiaryConfig::Group group, const char* fallback)
{
    std::string caption = config.Caption(group);
    return caption.empty() ? fallback : caption;
}

} // namespace

std::vector<std::pair<std::string, std::string>> NamedParameters(const EntryRecord& r, const DiaryConfig& config)
{
    using G = DiaryConfig::Group;
    std::vector<std::pair<std::string, std::string>> out;
    // `shift` turns the stored value into a value-name index. With Mood's shift of 3, a stored -1
    // looks up name 2; if that name is empty, "-1" is shown.
    auto scale = [&](G group, const char* fallback, int value, int shift) {
        if (config.Enabled(group)) {
            out.emplace_back(CaptionOr(config, group, fallback), ValueName(config, group, value + shift, value));
        }
    };
    scale(G::Mood, "Mood", r.Get(EntryRecord::kMood), 3);
    scale(G::Fatigue, "Fatigue", r.Get(EntryRecord::kScale3), 2);
    scale(G::Dream, "Dream", r.Get(EntryRecord::kScale5), 2);
    scale(G::Shape, "Shape", r.Get(EntryRecord::kScale4), 3);
    // Any nonzero mark counts as yes. Unlike the numbers below, a "no" is still listed.
    const std::pair<G, bool> marks[] = {{G::YesNo1, r.Get(EntryRecord::kCheckMark1) != 0},
                                        {G::YesNo2, r.Get(EntryRecord::kCheckMark2) != 0}};
    for (const auto& [group, on] : marks) {
        if (config.Enabled(group)) {
            out.emplace_back(CaptionOr(config, group, "Yes/no"), on ? "yes" : "no");
        }
    }
    const std::pair<G, float> reals[] = {{G::Real1, r.Get(EntryRecord::kFloat1)}, {G::Real2, r.Get(EntryRecord::kFloat2)}};
    // A number never entered is stored as 0 (what a new entry holds): it is left out.
    for (const auto& [group, value] : reals) {
        if (config.Enabled(group) && value != 0.0f) {
            out.emplace_back(CaptionOr(config, group, "Number"), Number(value));
        }
    }
    const std::pair<G, int> integers[] = {{G::Integer1, r.Get(EntryRecord::kInteger1)},
                                          {G::Integer2, r.Get(EntryRecord::kInteger2)}};
    for (const auto& [group, value] : integers) {
        if (config.Enabled(group) && value != 0) {
            out.emplace_back(CaptionOr(config, group, "Number"), std::to_string(value));
        }
    }
    // A shift of 0: the stored weather value is used directly as the name index.
    scale(G::Weather, "Weather", r.Get(EntryRecord::kWeather), 0);
    for (int k = 0; k < 3; ++k) {
        // Relies on Spin1..Spin3 following one another in the group enum, and likewise
        // Choice1..Choice3 below.
        scale(static_cast<G>(G::Spin1 + k), "Spin", r.Spin(k), 3);
    }
    for (int k = 0; k < 3; ++k) {
        const auto group = static_cast<G>(G::Choice1 + k);
        const int value = r.Combo(k);
        if (config.Enabled(group)) {
            // Only a value inside the configured choice count is looked up; -1 or a value past the
            // count is shown as its number.
            const bool named = value >= 0 && value < config.ChoiceCount(k);
            out.emplace_back(CaptionOr(config, group, "Choice"),
                             named ? ValueName(config, group, value, value) : std::to_string(value));
        }
    }
    return out;
}

} // namespace quilla::ctl
