#pragma once

// How each graph series is drawn, 432 bytes: the background colour, 17 diary parameter
// series and 26 fibromyalgia series.

#include "ByteLayout.h"

#include <array>
#include <cstdint>
#include <string_view>

// Colours are stored with red in the low byte, then green, then blue.
constexpr std::uint32_t QuillaRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

struct SeriesStyle
{
    enum Type : std::uint8_t { Line = 0, Bar = 1, Point = 2 };
    bool visible = false;
    std::uint32_t colour = 0;
    std::uint8_t type = Line;
    std::uint8_t width = 1; // 1..7
    bool operator==(const SeriesStyle&) const = default;
};

class GraphConfig : public quilla::storage::FixedRecord<432>
{
public:
    static constexpr int kDiarySeriesCount = 17;
    static constexpr int kFibroSeriesCount = 26;
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    struct FibroLayout
    {
        std::string_view name;
        std::size_t visible, colour, type, width; // type and width are kAbsent for measurements
    };
    static constexpr std::array<FibroLayout, kFibroSeriesCount> kFibroSeries = {{
        {"OPL Morning", 208, 212, 216, 217},   {"OPL Afternoon", 218, 220, 224, 225},
        {"OPL Evening", 226, 228, 232, 233},   {"Sleep", 236, 240, 244, 245},
        {"Fatigue", 246, 248, 252, 253},       {"Weakness", 254, 256, 260, 261},
        {"Dizziness", 262, 264, 268, 269},     {"Eyesight", 270, 272, 276, 277},
        {"Motion", 278, 280, 284, 285},        {"Urination", 286, 288, 292, 293},
        {"Hearing", 294, 296, 300, 301},       {"IBS", 302, 304, 308, 309},
        {"Thinking", 312, 316, 320, 321},      {"Anxiety", 322, 324, 328, 329},
        {"Depression", 330, 332, 336, 337},    {"Angriness", 338, 340, 344, 345},
        {"Irritation", 346, 348, 352, 353},    {"Happiness", 354, 356, 360, 361},
        {"Pollens", 364, 368, 372, 373},       {"Mold", 374, 376, 380, 381},
        {"Effect", 382, 384, 388, 389},
        {"Body temperature", 392, 396, kAbsent, kAbsent},
        {"Outdoor temperature", 400, 404, kAbsent, kAbsent},
        {"Indoor temperature", 408, 412, kAbsent, kAbsent},
        {"Outdoor humidity", 416, 420, kAbsent, kAbsent},
        {"Indoor humidity", 424, 428, kAbsent, kAbsent},
    }};

    std::uint32_t Background() const { return GetAt<std::uint32_t>(0); }
    void SetBackground(std::uint32_t colour) { SetAt<std::uint32_t>(0, colour); }

    // Diary parameter series k = 0..16: mood, dream, fatigue, shape, yes/no 1 and 2, real 1
    // and 2, integer 1 and 2, weather, spin 1 to 3, choice 1 to 3.
    SeriesStyle DiarySeries(int k) const;
    void SetDiarySeries(int k, const SeriesStyle& style);
    // Fibromyalgia series k = 0..25 in the order of kFibroSeries.
    SeriesStyle FibroSeries(int k) const;
    void SetFibroSeries(int k, const SeriesStyle& style);

    void ApplyDefaults();

private:
    static std::size_t DiaryBase(int k) { return 4 + 12 * static_cast<std::size_t>(k); }
};

static_assert(4 + 12 * GraphConfig::kDiarySeriesCount == 208);
static_assert(GraphConfig::kFibroSeries.back().colour + 4 == GraphConfig::kSize);
