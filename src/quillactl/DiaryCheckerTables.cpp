// The record tables and the single-record files.

#include "quillactl/DiaryChecker.h"
#include "quillactl/ParameterNames.h"

#include <algorithm>

namespace quilla::ctl {

namespace {

// Places count from 1: the first record of a table is "<label> record 1".
std::string RecordPlace(const DiaryFileKind& kind, std::size_t n)
{
    return std::string(kind.label) + " record " + std::to_string(n + 1);
}

} // namespace

// Each of the seven tables is read whole and counted by its whole records, and only reminders and
// recipes have their fields checked. A table that cannot be read adds its own problem and adds
// nothing to the count.
void DiaryChecker::CheckTables()
{
    for (const char letter : {'r', 'p', 'a', 'k', 'n', 'x', 'm'}) {
        const DiaryFileKind& kind = KindOf(letter);
        RawFile file;
        std::string bytes;
        if (!ReadFile(kind, file, bytes)) {
            continue;
        }
        summary_.records += static_cast<std::int32_t>(WholeRecords(kind, bytes.size()));
        if (letter == 'r') {
            CheckReminders(bytes);
        } else if (letter == 'k') {
            CheckRecipes(bytes);
        }
    }
}

void DiaryChecker::CheckReminders(const std::string& bytes)
{
    const DiaryFileKind& kind = KindOf('r');
    // Integer division drops a partial last record, which WholeRecords has already reported.
    const std::size_t count = bytes.size() / kind.recordSize;
    ReminderRecord r;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint64_t at = n * kind.recordSize;
        std::copy_n(bytes.data() + at, kind.recordSize, r.bytes.begin());
        const std::uint8_t interval = r.Interval();
        // Codes 0 to 3 and the deleted mark pass. The weekday of a deleted reminder is not
        // checked.
        if (interval > 3 && interval != ReminderRecord::kDeletedMark) {
            Add(RecordPlace(kind, n), kind, at + ReminderRecord::kInterval.offset,
                "interval code is " + std::to_string(interval) +
                    ", not 0 to 3 (yearly, monthly, weekly, daily) or 250 (deleted)");
        }
        if (interval != ReminderRecord::kDeletedMark && r.Weekday() > 6) {
            Add(RecordPlace(kind, n), kind, at + ReminderRecord::kWeekday.offset,
                "weekday is " + std::to_string(r.Weekday()) +
                    ", outside 0 (Sunday) to 6 (Saturday)");
        }
    }
}

void DiaryChecker::CheckRecipes(const std::string& bytes)
{
    const DiaryFileKind& kind = KindOf('k');
    const std::size_t count = bytes.size() / kind.recordSize;
    RecipeRecord r;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint64_t at = n * kind.recordSize;
        std::copy_n(bytes.data() + at, kind.recordSize, r.bytes.begin());
        // The count is signed, so a negative stored value is caught as well as one above
        // kMaxIngredients.
        const std::int32_t used = r.Get(RecipeRecord::kIngredientCount);
        if (used < 0 || used > RecipeRecord::kMaxIngredients) {
            Add(RecordPlace(kind, n), kind, at + RecipeRecord::kIngredientCount.offset,
                "ingredient count is " + std::to_string(used) + ", outside 0 to " +
                    std::to_string(RecipeRecord::kMaxIngredients));
        }
    }
}

// Each of the three files must be exactly one record long when it exists. A file of the wrong size
// is reported with its size and gets no field checks, and the 't' file gets only the size check.
void DiaryChecker::CheckSingleFiles()
{
    for (const char letter : {'c', 'g', 't'}) {
        const DiaryFileKind& kind = KindOf(letter);
        RawFile file;
        std::string bytes;
        if (!ReadFile(kind, file, bytes)) {
            continue;
        }
        // A missing file is normal: the program creates it with defaults when first needed.
        if (!file.Exists()) {
            continue;
        }
        if (bytes.size() != kind.recordSize) {
            Add({}, kind, std::nullopt,
                std::to_string(bytes.size()) + " bytes long, expected " +
                    std::to_string(kind.recordSize));
            continue;
        }
        if (letter == 'c') {
            DiaryConfig config;
            std::copy_n(bytes.data(), DiaryConfig::kSize, config.bytes.begin());
            CheckConfig(config);
        } else if (letter == 'g') {
            GraphConfig graph;
            std::copy_n(bytes.data(), GraphConfig::kSize, graph.bytes.begin());
            CheckGraph(graph);
        }
    }
}

void DiaryChecker::CheckConfig(const DiaryConfig& config)
{
    const DiaryFileKind& kind = KindOf('c');
    // The three spin groups follow Spin1 in the Group enum, so Spin1 + k is spin k + 1. Problems
    // point 16 bytes past the group's enable offset.
    for (int k = 0; k < 3; ++k) {
        const auto group = static_cast<DiaryConfig::Group>(DiaryConfig::Spin1 + k);
        const std::int32_t low = config.SpinLow(k);
        const std::int32_t high = config.SpinHigh(k);
        // Bounds of -2 to 2 pass, and 1 to -1 fails because the lower bound comes second.
        if (low < -3 || high > 3 || low > high) {
            Add("spin" + std::to_string(k + 1), kind, DiaryConfig::kGroups[group].enable + 16,
                "bounds are " + std::to_string(low) + " to " + std::to_string(high) +
                    ", not within -3 to 3 with the lower first");
        }
    }
    // The choice groups follow Choice1 in the same way, and only the number of names in use is
    // checked.
    for (int k = 0; k < 3; ++k) {
        const auto group = static_cast<DiaryConfig::Group>(DiaryConfig::Choice1 + k);
        if (config.ChoiceCount(k) > DiaryConfig::kChoiceMaxNames) {
            Add("combo" + std::to_string(k + 1), kind, DiaryConfig::kGroups[group].enable + 16,
                "uses " + std::to_string(config.ChoiceCount(k)) + " names, more than " +
                    std::to_string(DiaryConfig::kChoiceMaxNames));
        }
    }
}

void DiaryChecker::CheckGraph(const GraphConfig& graph)
{
    const DiaryFileKind& kind = KindOf('g');
    auto checkStyle = [&](const std::string& place, const SeriesStyle& s, std::size_t typeAt) {
        // The type byte is tested against Point, so any code above 2 is reported.
        if (s.type > SeriesStyle::Point) {
            Add(place, kind, typeAt,
                "drawing type is " + std::to_string(s.type) +
                    ", not 0 (line), 1 (bar) or 2 (point)");
        }
        if (s.width < 1 || s.width > 7) {
            Add(place, kind, typeAt + 1,
                "line width is " + std::to_string(s.width) + ", outside 1 to 7");
        }
    };
    // Diary series styles start at 4 + 12 * k, with the type byte 8 bytes in and the width just
    // after it. Series k = 1 has its type at byte 24 and its width at byte 25.
    for (int k = 0; k < GraphConfig::kDiarySeriesCount; ++k) {
        checkStyle("series " + std::string(kParameterNames[static_cast<std::size_t>(k)]),
                   graph.DiarySeries(k), 4 + 12 * static_cast<std::size_t>(k) + 8);
    }
    for (int k = 0; k < GraphConfig::kFibroSeriesCount; ++k) {
        const auto& layout = GraphConfig::kFibroSeries[static_cast<std::size_t>(k)];
        // A series marked kAbsent has no style in the file. For every other series, layout.type
        // gives the offset of its type byte.
        if (layout.type != GraphConfig::kAbsent) {
            checkStyle("series \"" + std::string(layout.name) + "\"", graph.FibroSeries(k),
                       layout.type);
        }
    }
}

} // namespace quilla::ctl
