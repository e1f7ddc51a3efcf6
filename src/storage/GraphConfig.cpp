/*
 * Reads and writes the drawing style of each graph series inside the 432-byte record, and fills
 * the record with default styles. Each diary series has a 12-byte block at an offset computed from
 * byte 4. Each fibromyalgia series is found through the kFibroSeries offset table, where
 * measurement series have no type or width bytes. ApplyDefaults writes the background and then
 * every series through the same setters, so each defaults table below must keep one row per
 * series, in the order the getters use.
 */
#include "GraphConfig.h"

namespace {

// One row of default style. Width is not kept here because ApplyDefaults gives every series width
// 1.
struct Default
{
    bool visible;
    std::uint32_t colour;
    std::uint8_t type;
};

// Short aliases keep each table row on one line; the enumerators convert to the uint8_t type
// field.
constexpr auto L = SeriesStyle::Line;
constexpr auto B = SeriesStyle::Bar;
constexpr auto P = SeriesStyle::Point;

// Row k is diary series k, in the order listed beside DiarySeries in the header.
constexpr std::array<Default, GraphConfig::kDiarySeriesCount> kDiaryDefaults = {{
    {true, QuillaRgb(255, 0, 0), L},     {true, QuillaRgb(0, 255, 0), B},
    {true, QuillaRgb(0, 0, 255), B},     {true, QuillaRgb(255, 0, 255), B},
    {true, QuillaRgb(0, 255, 255), P},   {true, QuillaRgb(0, 128, 128), P},
    {true, QuillaRgb(128, 128, 0), P},   {false, QuillaRgb(64, 64, 0), P},
    {true, QuillaRgb(255, 255, 255), P}, {false, QuillaRgb(64, 64, 64), P},
    {true, QuillaRgb(0, 0, 0), P},       {false, QuillaRgb(196, 0, 196), L},
    {false, QuillaRgb(128, 0, 128), L},  {false, QuillaRgb(64, 0, 64), L},
    {false, QuillaRgb(0, 196, 0), P},    {false, QuillaRgb(0, 128, 0), P},
    {false, QuillaRgb(0, 64, 0), P},
}};

// Row k matches kFibroSeries[k], and every fibromyalgia series starts hidden. SetFibroSeries drops
// the type and width given to the five measurement rows at the end.
constexpr std::array<Default, GraphConfig::kFibroSeriesCount> kFibroDefaults = {{
    {false, QuillaRgb(255, 0, 0), B},   {false, QuillaRgb(196, 0, 0), B},
    {false, QuillaRgb(128, 0, 0), B},   {false, QuillaRgb(0, 255, 0), L},
    {false, QuillaRgb(0, 223, 0), L},   {false, QuillaRgb(0, 196, 0), L},
    {false, QuillaRgb(0, 164, 0), L},   {false, QuillaRgb(0, 132, 0), L},
    {false, QuillaRgb(0, 100, 0), L},   {false, QuillaRgb(0, 68, 0), L},
    {false, QuillaRgb(0, 36, 0), L},    {false, QuillaRgb(0, 4, 0), L},
    {false, QuillaRgb(0, 0, 255), L},   {false, QuillaRgb(0, 0, 223), L},
    {false, QuillaRgb(0, 0, 196), L},   {false, QuillaRgb(0, 0, 164), L},
    {false, QuillaRgb(0, 0, 132), L},   {false, QuillaRgb(0, 0, 100), L},
    {false, QuillaRgb(255, 255, 0), L}, {false, QuillaRgb(223, 223, 0), L},
    {false, QuillaRgb(196, 196, 0), L}, {false, QuillaRgb(0, 255, 255), L},
    {false, QuillaRgb(0, 223, 223), L}, {false, QuillaRgb(0, 196, 196), L},
    {false, QuillaRgb(255, 0, 255), L}, {false, QuillaRgb(223, 0, 223), L},
}};

} // namespace

// k must be in 0..16. Example k = 2: base 28, visible byte 28, colour bytes 32..35, type byte 36,
// width byte 37; bytes 29..31 and 38..39 are never read.
SeriesStyle GraphConfig::DiarySeries(int k) const
{
    const std::size_t base = DiaryBase(k);
    return SeriesStyle{bytes[base] != 0, GetAt<std::uint32_t>(base + 4), bytes[base + 8], bytes[base + 9]};
}

// Only the four used slots of the 12-byte block are written, so its filler bytes keep whatever the
// record already held.
void GraphConfig::SetDiarySeries(int k, const SeriesStyle& style)
{
    const std::size_t base = DiaryBase(k);
    bytes[base] = style.visible ? 1 : 0;
    SetAt<std::uint32_t>(base + 4, style.colour);
    bytes[base + 8] = style.type;
    bytes[base + 9] = style.width;
}

SeriesStyle GraphConfig::FibroSeries(int k) const
{
    // k must be in 0..25; the table row gives absolute offsets into the record, not a base.
    const FibroLayout& l = kFibroSeries[static_cast<std::size_t>(k)];
    SeriesStyle s;
    s.visible = bytes[l.visible] != 0;
    s.colour = GetAt<std::uint32_t>(l.colour);
    // Measurement series have no type or width bytes, so they keep the SeriesStyle defaults of
    // Line and width 1.
    if (l.type != kAbsent) {
        s.type = bytes[l.type];
        s.width = bytes[l.width];
    }
    return s;
}

void GraphConfig::SetFibroSeries(int k, const SeriesStyle& style)
{
    const FibroLayout& l = kFibroSeries[static_cast<std::size_t>(k)];
    bytes[l.visible] = style.visible ? 1 : 0;
    SetAt<std::uint32_t>(l.colour, style.colour);
    // For measurements the style's type and width are dropped, so reading them back always gives
    // Line and 1.
    if (l.type != kAbsent) {
        bytes[l.type] = style.type;
        bytes[l.width] = style.width;
    }
}

// Writes every styled byte of the record; filler bytes, such as those inside diary blocks or at
// 234..235, are left as they were.
void GraphConfig::ApplyDefaults()
{
    SetBackground(QuillaRgb(196, 196, 196));
    for (int k = 0; k < kDiarySeriesCount; ++k) {
        const Default& d = kDiaryDefaults[static_cast<std::size_t>(k)];
        SetDiarySeries(k, SeriesStyle{d.visible, d.colour, d.type, 1});
    }
    for (int k = 0; k < kFibroSeriesCount; ++k) {
        const Default& d = kFibroDefaults[static_cast<std::size_t>(k)];
        SetFibroSeries(k, SeriesStyle{d.visible, d.colour, d.type, 1});
    }
}
