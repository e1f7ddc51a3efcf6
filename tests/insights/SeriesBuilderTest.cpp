// Daily series from entry records: unset values stay missing, a day's entries are averaged by
// local calendar day, names follow the configuration, and a range keeps its edge days.

#include "insights/SeriesBuilder.h"

#include "InsightsTestData.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace quilla::insights;

namespace {

const DailySeries& Named(const SeriesSet& set, const std::string& name)
{
    const auto it = std::find_if(set.series.begin(), set.series.end(),
                                 [&](const DailySeries& s) { return s.name == name; });
    if (it == set.series.end()) {
        throw std::runtime_error("no series " + name);
    }
    return *it;
}

DiaryConfig Defaults()
{
    DiaryConfig c;
    c.ApplyDefaults();
    return c;
}

double At(const SeriesSet& set, const std::string& name, std::int64_t day)
{
    return Named(set, name).values.at(static_cast<std::size_t>(day - set.firstDay));
}

class SeriesBuilderTest : public ::testing::Test
{
protected:
    TestZone zone;
};

TEST_F(SeriesBuilderTest, UnsetValuesAreMissingNeverZero)
{
    const std::int64_t d1 = Day(2024, 3, 1);
    EntryRecord untouched = NewEntry(d1);
    EntryRecord filled = NewEntry(d1 + 2);
    filled.SetRating(3, 9); // "Sleep": the tenth button
    filled.SetRating(0, 0); // "OPL Morning": the first button
    filled.Set(EntryRecord::kFloat1, 36.6F);
    filled.Set(EntryRecord::kInteger1, 71);
    filled.Set(EntryRecord::kIndoorHumidity, 40);
    filled.Set(EntryRecord::kOutdoorTemperature, -4.5F);
    filled.SetBodyRegion(0, 5);
    filled.SetBodyRegion(17, 6);

    const SeriesSet set = SeriesBuilder::Build({untouched, filled}, Defaults(), {});
    ASSERT_EQ(set.firstDay, d1);
    ASSERT_EQ(set.dayCount, 3U);
    struct Expect
    {
        const char* name;
        int days;
        double value; // on the second entry's day
    };
    const Expect expected[] = {
        {"Sleep", 1, 10},
        {"OPL Morning", 1, 1},
        {"Temperature", 1, 36.6F},
        {"Weight", 1, 71},
        {"Indoor humidity", 1, 40},
        {"Outdoor temperature", 1, -4.5},
        {"Fatigue (fibromyalgia)", 0, DailySeries::kMissing},
        {"Body temperature", 0, DailySeries::kMissing},
        // Always set: a neutral mood and an empty pain map are values.
        {"Mood", 2, 0},
        {"Pain regions", 2, 2},
    };
    for (const Expect& e : expected) {
        const DailySeries& s = Named(set, e.name);
        EXPECT_EQ(s.Summarise().days, e.days) << e.name;
        EXPECT_FALSE(DailySeries::Has(s.values[1])) << e.name << ": no entry that day";
        if (e.days > 0) {
            EXPECT_DOUBLE_EQ(s.values[2], e.value) << e.name;
        }
    }
    EXPECT_EQ(At(set, "Pain regions", d1), 0.0);
}

TEST_F(SeriesBuilderTest, EntriesOfOneLocalDayAreAveraged)
{
    const std::int64_t d = Day(2024, 6, 10);
    // 00:10 local is the previous day in UTC; 23:50 local is still the same local day.
    EntryRecord early = NewEntry(d, 0, 10);
    early.Set(EntryRecord::kMood, std::int8_t{1});
    early.SetRating(4, 2);
    EntryRecord late = NewEntry(d, 23, 50);
    late.Set(EntryRecord::kMood, std::int8_t{2});
    // late leaves the rating unset: the day's rating is early's alone, not halved.
    EntryRecord nextDay = NewEntry(d + 1, 0, 5);
    nextDay.Set(EntryRecord::kMood, std::int8_t{-3});

    const SeriesSet set = SeriesBuilder::Build({early, late, nextDay}, Defaults(), {});
    ASSERT_EQ(set.firstDay, d);
    ASSERT_EQ(set.dayCount, 2U);
    EXPECT_DOUBLE_EQ(At(set, "Mood", d), 1.5);
    EXPECT_DOUBLE_EQ(At(set, "Mood", d + 1), -3.0);
    EXPECT_DOUBLE_EQ(At(set, "Fatigue (fibromyalgia)", d), 3.0);
    const DailySeries::Summary mood = Named(set, "Mood").Summarise();
    EXPECT_EQ(mood.days, 2);
    EXPECT_DOUBLE_EQ(mood.mean, -0.75);
    EXPECT_DOUBLE_EQ(mood.min, -3.0);
    EXPECT_DOUBLE_EQ(mood.max, 1.5);
}

TEST_F(SeriesBuilderTest, OnlyEnabledParametersUnderTheirConfiguredNames)
{
    DiaryConfig config = Defaults();
    config.SetEnabled(DiaryConfig::Mood, false);
    config.SetEnabled(DiaryConfig::Real2, true);
    config.SetCaption(DiaryConfig::Real2, "Steps (k)");
    config.SetEnabled(DiaryConfig::Spin1, true);
    config.SetCaption(DiaryConfig::Spin1, "Sleep"); // the same as a rating
    config.SetEnabled(DiaryConfig::Integer2, true);
    config.SetCaption(DiaryConfig::Integer2, "");
    const SeriesSet set = SeriesBuilder::Build({NewEntry(Day(2024, 1, 1))}, config, {});

    std::vector<std::string> names;
    for (const DailySeries& s : set.series) {
        names.push_back(s.name);
    }
    const auto has = [&](const std::string& n) {
        return std::count(names.begin(), names.end(), n) == 1;
    };
    EXPECT_FALSE(has("Mood"));
    for (const char* n : {"Steps (k)", "Sleep", "Sleep (fibromyalgia)", "Fatigue",
                          "Fatigue (fibromyalgia)", "Whole number 2", "Pain regions"}) {
        EXPECT_TRUE(has(n)) << n;
    }
    EXPECT_FALSE(has("no name")); // real 2's default name belongs to a disabled parameter
    // Nine parameters enabled by default, one less and three more; no medications, no series.
    EXPECT_EQ(names.size(), 11U + 21U + 5U + 1U);
}

TEST_F(SeriesBuilderTest, RangeKeepsItsEdgeDaysAndDropsTheRest)
{
    const std::int64_t d = Day(2023, 12, 28);
    std::vector<EntryRecord> entries;
    for (int i = 0; i < 10; ++i) {
        EntryRecord e = NewEntry(d + i, i == 2 ? 0 : 23, i == 2 ? 0 : 59);
        e.Set(EntryRecord::kMood, static_cast<std::int8_t>(i % 7 - 3));
        entries.push_back(e);
    }
    DayRange range{d + 2, d + 6};
    const SeriesSet set = SeriesBuilder::Build(entries, Defaults(), {}, range);
    EXPECT_EQ(set.firstDay, d + 2);
    EXPECT_EQ(set.dayCount, 5U);
    EXPECT_EQ(Named(set, "Mood").Summarise().days, 5);
    EXPECT_DOUBLE_EQ(At(set, "Mood", d + 2), -1.0);
    EXPECT_DOUBLE_EQ(At(set, "Mood", d + 6), 3.0);

    // A range wider than the diary covers only the diary's days; one outside it, none.
    EXPECT_EQ(
        SeriesBuilder::Build(entries, Defaults(), {}, {Day(1, 1, 1), Day(9999, 12, 31)}).dayCount,
        10U);
    const SeriesSet none = SeriesBuilder::Build(entries, Defaults(), {}, {d + 20, d + 30});
    EXPECT_EQ(none.dayCount, 0U);
    EXPECT_EQ(Named(none, "Mood").Summarise().days, 0);
}

TEST_F(SeriesBuilderTest, LongPauseIsShortenedNotFilled)
{
    // Twenty days, then one entry whose date was damaged into the year 9999: the days between
    // are not laid out one by one (millions of them), yet both ends keep their dates.
    const std::int64_t d = Day(1990, 1, 1);
    std::vector<EntryRecord> entries;
    for (int i = 0; i < 20; ++i) {
        entries.push_back(NewEntry(d + i));
    }
    entries.push_back(NewEntry(Day(9999, 6, 1)));
    const SeriesSet set = SeriesBuilder::Build(entries, Defaults(), {});
    ASSERT_EQ(set.dayCount, 20U + static_cast<std::size_t>(SeriesSet::kLongPause) + 1U);
    EXPECT_EQ(set.DayAt(0), d);
    EXPECT_EQ(set.DayAt(19), d + 19);
    EXPECT_EQ(set.DayAt(20), d + 20);
    EXPECT_EQ(set.DayAt(set.dayCount - 1), Day(9999, 6, 1));
    EXPECT_EQ(Named(set, "Mood").Summarise().days, 21);
    EXPECT_FALSE(DailySeries::Has(Named(set, "Mood").values[20]));
}

TEST_F(SeriesBuilderTest, MedicationsCountThoseIssuedByEachDiaryDay)
{
    const std::int64_t d = Day(2024, 2, 1);
    MedicationRecord early, later;
    early.Set(MedicationRecord::kDateIssued, LocalAt(d - 30));
    later.Set(MedicationRecord::kDateIssued, LocalAt(d + 3, 23, 30));
    const SeriesSet set = SeriesBuilder::Build({NewEntry(d), NewEntry(d + 3), NewEntry(d + 5)},
                                               Defaults(), {later, early}, {d, {}});
    EXPECT_DOUBLE_EQ(At(set, "Medications", d), 1.0);
    EXPECT_DOUBLE_EQ(At(set, "Medications", d + 3), 2.0);
    EXPECT_FALSE(DailySeries::Has(At(set, "Medications", d + 4)));
    EXPECT_DOUBLE_EQ(At(set, "Medications", d + 5), 2.0);
}

} // namespace
