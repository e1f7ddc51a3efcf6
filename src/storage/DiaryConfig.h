#pragma once

// The diary configuration, 3112 bytes: names and switches of the entry parameters, the
// shortcut texts and the diary type names.

#include "ByteLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class DiaryConfig : public quilla::storage::FixedRecord<3112>
{
public:
    // The parameter groups in the order of the record.
    enum Group {
        Mood, Fatigue, Dream, Shape, YesNo1, YesNo2, Real1, Real2, Integer1, Integer2,
        Spin1, Spin2, Spin3, Weather, Choice1, Choice2, Choice3, GroupCount
    };
    struct GroupLayout
    {
        std::size_t enable;
        std::size_t caption;   // kNone when the group has no caption
        std::size_t names;     // kNone when the group has no value names
        int nameCount;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kNameSize = 15;
    static constexpr int kShortcutCount = 5;
    static constexpr std::size_t kShortcutSize = 300;
    static constexpr std::size_t kShortcutTexts = 1360;
    static constexpr int kDiaryTypeCount = 5;
    static constexpr std::size_t kDiaryTypeSize = 50;
    static constexpr std::size_t kDiaryTypeNames = 2860;
    static constexpr std::size_t kSpinBlockSize = 132;
    static constexpr std::size_t kChoiceBlockSize = 152;
    static constexpr int kChoiceMaxNames = 9;
    static constexpr int kSpinNames = 7;

    static constexpr std::array<GroupLayout, GroupCount> kGroups = {{
        {0, kNone, 1, 7},              // mood, values -3..+3
        {106, 107, 122, 3},            // fatigue, -2..0
        {167, 168, 183, 5},            // dream, -2..+2
        {258, 259, 274, 4},            // shape, -3..0
        {334, 335, kNone, 0},          // yes/no 1
        {350, 351, kNone, 0},          // yes/no 2
        {366, 367, kNone, 0},          // real 1
        {382, 383, kNone, 0},          // real 2
        {398, 399, kNone, 0},          // integer 1
        {414, 415, kNone, 0},          // integer 2
        {432, 433, 456, 7},            // spin 1 block
        {564, 565, 588, 7},            // spin 2 block
        {696, 697, 720, 7},            // spin 3 block
        {828, kNone, 829, 5},          // weather, 0..4
        {904, 905, 921, 9},            // choice 1 block
        {1056, 1057, 1073, 9},         // choice 2 block
        {1208, 1209, 1225, 9},         // choice 3 block
    }};

    bool Enabled(Group g) const { return bytes[kGroups[g].enable] != 0; }
    void SetEnabled(Group g, bool on) { bytes[kGroups[g].enable] = on ? 1 : 0; }
    std::string Caption(Group g) const;
    void SetCaption(Group g, std::string_view utf8);
    // Name of value index i (0-based, as the record stores them).
    std::string ValueName(Group g, int i) const;
    void SetValueName(Group g, int i, std::string_view utf8);

    // Spin parameter k = 0..2: the bounds the editor lets the user step between (-3..+3).
    std::int32_t SpinLow(int k) const { return GetAt<std::int32_t>(SpinBlock(k) + 16); }
    std::int32_t SpinHigh(int k) const { return GetAt<std::int32_t>(SpinBlock(k) + 20); }
    void SetSpinBounds(int k, std::int32_t low, std::int32_t high);
    // Choice parameter k = 0..2: how many of its nine names are in use.
    int ChoiceCount(int k) const { return bytes[ChoiceBlock(k) + 16]; }
    void SetChoiceCount(int k, int n);

    std::string ShortcutText(int i) const;
    void SetShortcutText(int i, std::string_view utf8);
    std::string DiaryTypeName(int i) const;
    void SetDiaryTypeName(int i, std::string_view utf8);

    // Writes the built-in defaults over every field that has one; reserved bytes are kept.
    void ApplyDefaults();

    // The bounds a new diary's spin parameters get.
    static constexpr std::int32_t kDefaultSpinLow = -3;
    static constexpr std::int32_t kDefaultSpinHigh = 3;

private:
    static std::size_t SpinBlock(int k) { return 432 + kSpinBlockSize * static_cast<std::size_t>(k); }
    static std::size_t ChoiceBlock(int k) { return 904 + kChoiceBlockSize * static_cast<std::size_t>(k); }
};

static_assert(DiaryConfig::kGroups[DiaryConfig::Spin3].names + 7 * 15 + 3 == 828);
static_assert(DiaryConfig::kGroups[DiaryConfig::Weather].names + 5 * 15 == 904);
static_assert(DiaryConfig::kGroups[DiaryConfig::Choice3].names + 9 * 15 == 1360);
static_assert(DiaryConfig::kShortcutTexts + 5 * 300 == DiaryConfig::kDiaryTypeNames);
static_assert(DiaryConfig::kDiaryTypeNames + 5 * 50 + 2 == DiaryConfig::kSize);
