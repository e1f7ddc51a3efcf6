/*
 * Reads and writes the fields of the 3112-byte diary configuration record, finding each parameter
 * group's enable byte, caption and value names through the kGroups table. Captions and value names
 * are 15-byte text fields, and a group's value name i sits at its names offset plus 15 times i.
 * Spin and choice blocks repeat at fixed strides from 432 and 904, with their bounds and name
 * count at fixed offsets inside each block. ApplyDefaults builds a new diary's configuration using
 * only these setters, plus a few direct byte writes.
 */
#include "DiaryConfig.h"

#include <algorithm>
#include <cstdio>

using quilla::storage::TextField;

namespace {

// The offset is an absolute byte in the record; every caption and value name takes 15 bytes.
TextField NameAt(std::size_t offset)
{
    return TextField{offset, DiaryConfig::kNameSize};
}

constexpr std::array<const char*, 7> kMoodNames = {
    "Depressed", "Sad", "Not Good", "Neutral", "Good", "Very Good", "Excellent"};
constexpr std::array<const char*, 3> kFatigueNames = {"Exhausted", "Tired", "Normal"};
constexpr std::array<const char*, 5> kDreamNames = {"Nightmare", "Strange", "Neutral", "Amusing", "Fun"};
constexpr std::array<const char*, 4> kShapeNames = {"Very Sick", "Sick", "Not Well", "Healthy"};
constexpr std::array<const char*, 5> kWeatherNames = {"Sunny", "Overcast", "Foggy", "Rainy", "Snowy"};
constexpr std::array<const char*, 5> kDiaryTypes = {"Finance", "Drafts", "Journal", "E-mails", "Poetry"};

} // namespace

std::string DiaryConfig::Caption(Group g) const
{
    // Mood and Weather have no caption (kNone), so they give an empty string instead of reading at
    // offset kNone.
    return kGroups[g].caption == kNone ? std::string() : Text(NameAt(kGroups[g].caption));
}

void DiaryConfig::SetCaption(Group g, std::string_view utf8)
{
    if (kGroups[g].caption != kNone) {
        SetText(NameAt(kGroups[g].caption), utf8);
    }
}

std::string DiaryConfig::ValueName(Group g, int i) const
{
    const GroupLayout& l = kGroups[g];
    // An index out of range or a group without names gives an empty string. Example: Fatigue with
    // i = 2 reads bytes 152..166, which end just before Dream's enable byte at 167.
    if (l.names == kNone || i < 0 || i >= l.nameCount) {
        return {};
    }
    return Text(NameAt(l.names + kNameSize * static_cast<std::size_t>(i)));
}

void DiaryConfig::SetValueName(Group g, int i, std::string_view utf8)
{
    const GroupLayout& l = kGroups[g];
    // Out-of-range indexes and groups without names are ignored, so a longer list writes only as
    // many names as the group holds.
    if (l.names != kNone && i >= 0 && i < l.nameCount) {
        SetText(NameAt(l.names + kNameSize * static_cast<std::size_t>(i)), utf8);
    }
}

void DiaryConfig::SetSpinBounds(int k, std::int32_t low, std::int32_t high)
{
    // Inside a spin block, the caption fills +1..+15, the low bound is at +16 and the high bound
    // at +20, and the names start at +24. Example: k = 1 has its block at 564, so low goes to 580
    // and high to 584.
    SetAt<std::int32_t>(SpinBlock(k) + 16, low);
    SetAt<std::int32_t>(SpinBlock(k) + 20, high);
}

void DiaryConfig::SetChoiceCount(int k, int n)
{
    // Clamping keeps the count within the nine names a choice block holds: 12 is stored as 9 and
    // -1 as 0. The byte lies at block +16, between the caption (+1..+15) and the names (+17).
    bytes[ChoiceBlock(k) + 16] = static_cast<std::uint8_t>(std::clamp(n, 0, kChoiceMaxNames));
}

std::string DiaryConfig::ShortcutText(int i) const
{
    // i must be 0..4. Text i starts at 1360 + 300 * i, so the fifth text ends at 2860, where the
    // diary type names begin.
    return Text(TextField{kShortcutTexts + kShortcutSize * static_cast<std::size_t>(i), kShortcutSize});
}

void DiaryConfig::SetShortcutText(int i, std::string_view utf8)
{
    SetText(TextField{kShortcutTexts + kShortcutSize * static_cast<std::size_t>(i), kShortcutSize}, utf8);
}

std::string DiaryConfig::DiaryTypeName(int i) const
{
    // i must be 0..4. Name i starts at 2860 + 50 * i.
    return Text(TextField{kDiaryTypeNames + kDiaryTypeSize * static_cast<std::size_t>(i), kDiaryTypeSize});
}

void DiaryConfig::SetDiaryTypeName(int i, std::string_view utf8)
{
    SetText(TextField{kDiaryTypeNames + kDiaryTypeSize * static_cast<std::size_t>(i), kDiaryTypeSize}, utf8);
}

void DiaryConfig::ApplyDefaults()
{
    // Each list must be no longer than its group's nameCount; SetValueName drops any extra
    // entries.
    auto names = [this](Group g, const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SetValueName(g, static_cast<int>(i), list[i]);
        }
    };
    // Mood has no caption field, so only its switch and names are set.
    SetEnabled(Mood, true);
    names(Mood, kMoodNames);
    SetEnabled(Fatigue, true);
    SetCaption(Fatigue, "Fatigue");
    names(Fatigue, kFatigueNames);
    SetEnabled(Dream, true);
    SetCaption(Dream, "Dream");
    names(Dream, kDreamNames);
    SetEnabled(Shape, true);
    SetCaption(Shape, "Shape");
    names(Shape, kShapeNames);

    const std::array<std::pair<Group, const char*>, 6> single = {{
        {YesNo1, "Menstruus"}, {YesNo2, "Copulation"}, {Real1, "Temperature"},
        {Real2, "no name"}, {Integer1, "Weight"}, {Integer2, "no name"}}};
    for (const auto& [g, name] : single) {
        // Real 2 and Integer 2 are given the caption "no name" and stay switched off; the other
        // four start switched on.
        SetEnabled(g, g != Real2 && g != Integer2);
        SetCaption(g, name);
    }
    // These are the two bytes between Integer 2's caption (415..429) and the first spin block at
    // 432.
    bytes[430] = 0;
    bytes[431] = 0;

    char buf[32];
    for (int k = 0; k < 3; ++k) {
        // This cast relies on Spin1, Spin2 and Spin3 being consecutive in Group, and
        // Choice1..Choice3 likewise below.
        const auto g = static_cast<Group>(Spin1 + k);
        SetEnabled(g, false);
        std::snprintf(buf, sizeof buf, "Spin %d Name", k + 1);
        SetCaption(g, buf);
        SetSpinBounds(k, kDefaultSpinLow, kDefaultSpinHigh);
        for (int i = 0; i < kSpinNames; ++i) {
            std::snprintf(buf, sizeof buf, "spin %d %d", k + 1, i + 1);
            SetValueName(g, i, buf);
        }
    }
    SetEnabled(Weather, true);
    names(Weather, kWeatherNames);
    for (int k = 0; k < 3; ++k) {
        const auto g = static_cast<Group>(Choice1 + k);
        SetEnabled(g, false);
        std::snprintf(buf, sizeof buf, "Combo %d", k + 1);
        SetCaption(g, buf);
        // Choice 1, 2 and 3 start with 2, 4 and 6 names in use, although all nine names are
        // written.
        SetChoiceCount(k, 2 * (k + 1));
        for (int i = 0; i < kChoiceMaxNames; ++i) {
            std::snprintf(buf, sizeof buf, "combo %d %d", k + 1, i + 1);
            SetValueName(g, i, buf);
        }
    }
    for (int i = 0; i < kShortcutCount; ++i) {
        // The 32-byte buffer holds the longest text made here, "text for hotkey5", with room to
        // spare.
        std::snprintf(buf, sizeof buf, "text for hotkey%d", i + 1);
        SetShortcutText(i, buf);
    }
    for (int i = 0; i < kDiaryTypeCount; ++i) {
        SetDiaryTypeName(i, kDiaryTypes[static_cast<std::size_t>(i)]);
    }
    // These are the record's last two bytes: the type names end at 2860 + 5 * 50 = 3110.
    bytes[3110] = 0;
    bytes[3111] = 0;
}
