/*
 * Defines the three templates for a new diary. FromIndex maps a list position to a Kind, and Name
 * and Description give its label and text. Apply edits a DiaryConfig that still holds the
 * defaults. Minimal only switches groups off, while Training renames and reconfigures groups
 * through ApplyTraining and the SetNames and SetChoice helpers.
 */
#include "tools/DiaryTemplates.h"

#include <initializer_list>

namespace {

// Writes the given names to slots 0 onward, then blanks every slot up to fieldCount, so no default
// name is left behind. For example, five names with a fieldCount of 7 write slots 0 to 4 and empty
// slots 5 and 6.
void SetNames(DiaryConfig& config, DiaryConfig::Group group,
              std::initializer_list<const char*> names, int fieldCount)
{
    int i = 0;
    for (const char* name : names) {
        config.SetValueName(group, i++, name);
    }
    for (; i < fieldCount; ++i) {
        config.SetValueName(group, i, "");
    }
}

// Choice group k is found as Choice1 + k, so this relies on the choice groups following Choice1 in
// order; k = 2 gives Choice1 + 2. The choice count is the number of names given.
void SetChoice(DiaryConfig& config, int k, const char* caption,
               std::initializer_list<const char*> names)
{
    const auto group = static_cast<DiaryConfig::Group>(DiaryConfig::Choice1 + k);
    config.SetEnabled(group, true);
    config.SetCaption(group, caption);
    config.SetChoiceCount(k, static_cast<int>(names.size()));
    SetNames(config, group, names, DiaryConfig::kChoiceMaxNames);
}

void ApplyTraining(DiaryConfig& c)
{
    c.SetEnabled(DiaryConfig::Dream, true);
    c.SetCaption(DiaryConfig::Dream, "Stress level");
    SetNames(c, DiaryConfig::Dream, {"Extreme", "High", "Neutral", "Low", "Very low"}, 5);
    c.SetCaption(DiaryConfig::Shape, "Health");
    c.SetEnabled(DiaryConfig::YesNo1, false);
    c.SetEnabled(DiaryConfig::Real1, true);
    c.SetCaption(DiaryConfig::Real1, "Distance");
    c.SetEnabled(DiaryConfig::Real2, true);
    c.SetCaption(DiaryConfig::Real2, "Time");
    c.SetEnabled(DiaryConfig::Spin1, true);
    c.SetCaption(DiaryConfig::Spin1, "Performance");
    // The range -3 to 3 has seven steps, one for each of the seven names below.
    c.SetSpinBounds(0, -3, 3);
    SetNames(c, DiaryConfig::Spin1,
             {"Very poor", "Poor", "Slugish", "Day off", "Good", "Very good", "Excellent"},
             DiaryConfig::kSpinNames);
    SetChoice(
        c, 0, "n-Time/Day",
        {"Day off", "Dawn", "E-Morn.", "L-Morn.", "Mid-day", "E-A/noon", "L-A/noon", "Night"});
    SetChoice(
        c, 1, "Run type",
        {"Day off", "Junk", "Long Miles", "Mountains", "Sprints", "Marath. Train", "Race", "Walk"});
    SetChoice(c, 2, "Other exercise", {"Day off", "Walk", "Hike", "Gym", "Other"});
}

} // namespace

// Any index other than 1 or 2, including a negative one, gives Minimal.
DiaryTemplates::Kind DiaryTemplates::FromIndex(int index)
{
    switch (index) {
    case 1:
        return Kind::Advanced;
    case 2:
        return Kind::Training;
    default:
        return Kind::Minimal;
    }
}

QString DiaryTemplates::Name(Kind kind)
{
    switch (kind) {
    case Kind::Minimal:
        return QStringLiteral("Minimal");
    case Kind::Advanced:
        return QStringLiteral("Advanced");
    case Kind::Training:
        return QStringLiteral("Training");
    }
    // Reached only for a value outside the three enumerators, which gives an empty name.
    return QString();
}

QString DiaryTemplates::Description(Kind kind)
{
    switch (kind) {
    case Kind::Minimal:
        return QStringLiteral("Monitor your mood, shape, temperature, weight and weather.");
    case Kind::Advanced:
        return QStringLiteral("Monitor your mood, shape, dream, fatigue, menstruus, copulation, "
                              "temperature, weight and weather.");
    case Kind::Training:
        return QStringLiteral("Monitor 'standard' parameters plus those specific to running "
                              "athletes.");
    }
    return QString();
}

void DiaryTemplates::Apply(Kind kind, DiaryConfig& config)
{
    switch (kind) {
    case Kind::Minimal:
        for (const auto group :
             {DiaryConfig::Fatigue, DiaryConfig::Dream, DiaryConfig::YesNo1, DiaryConfig::YesNo2}) {
            config.SetEnabled(group, false);
        }
        break;
    case Kind::Advanced:
        // Advanced is the configuration as it comes, unchanged.
        break;
    case Kind::Training:
        ApplyTraining(config);
        break;
    }
}
