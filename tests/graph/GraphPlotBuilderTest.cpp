// The plot built from the selected entries, the diary configuration and the graph settings.

#include "graph/GraphPlotBuilder.h"

#include "GraphFixture.h"

#include <QDateTime>
#include <algorithm>
#include <filesystem>

namespace {

using E = EntryRecord;
using Setter = std::function<void(EntryRecord&)>;
using Settings = std::function<void(DiaryConfig&, GraphConfig&)>;

// Data kinds passed to BuildGraphPlot: 0 for diary series, 1 for fibromyalgia series; the failure
// cases show that 2 is an unknown kind.
constexpr int kDiary = 0;
constexpr int kFibro = 1;

// Only fibromyalgia series k visible (the measurements included).
void OnlyFibroSeries(GraphConfig& graph, std::initializer_list<int> visible)
{
    // Every fibromyalgia series not listed is hidden, and the listed ones keep their stored type.
    for (int n = 0; n < GraphConfig::kFibroSeriesCount; ++n) {
        SeriesStyle style = graph.FibroSeries(n);
        style.visible = std::find(visible.begin(), visible.end(), n) != visible.end();
        graph.SetFibroSeries(n, style);
    }
}

// One case of a single visible series: settings to apply, fields to set on the only entry, the
// data kind, and the name and value expected.
struct SeriesCase
{
    const char* name;
    Settings settings;
    Setter entry;
    int dataKind;
    QString series; // the name of the only series
    float value;
};

class GraphSeriesTest : public GraphFixture, public ::testing::WithParamInterface<SeriesCase>
{
};

// A single entry must give exactly one value and one point label, with no messages, and
// plot.entries must repeat the positions passed in.
TEST_P(GraphSeriesTest, OneEntryPlotsOneValueInItsSeries)
{
    const SeriesCase& c = GetParam();
    Configure(c.settings);
    const int position = AddEntryWith(Day(0), c.entry);
    const std::vector<int> plotted = {position};

    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, c.dataKind);

    ASSERT_TRUE(build.plot.has_value());
    EXPECT_TRUE(build.messages.empty());
    const GraphPlot& plot = *build.plot;
    ASSERT_EQ(plot.SeriesCount(), 1);
    EXPECT_EQ(plot.series[0].name, c.series);
    ASSERT_EQ(plot.series[0].values.size(), 1u);
    EXPECT_FLOAT_EQ(plot.series[0].values[0], c.value);
    EXPECT_EQ(plot.labels, std::vector<QString>{GraphPlotBuilder::PointLabel(Day(0))});
    EXPECT_EQ(plot.entries, plotted);
}

// These cases show how stored values become plotted values: bar and line drawings of a zero scale
// differ, and choice indexes 0 and 8 become -4 and +4.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphSeriesTest,
    ::testing::Values(
        SeriesCase{"MoodPlusTwoAsLine",
                   [](DiaryConfig&, GraphConfig& g) {
                       GraphFixture::OnlyDiarySeries(g, 0, SeriesStyle::Line);
                   },
                   [](E& e) { e.Set(E::kMood, std::int8_t(2)); }, kDiary, "Mood", 2.0F},
        SeriesCase{"DreamZeroAsBarStandsAtPointThree",
                   [](DiaryConfig&, GraphConfig& g) {
                       GraphFixture::OnlyDiarySeries(g, 1, SeriesStyle::Bar);
                   },
                   [](E& e) { e.Set(E::kScale5, std::int8_t(0)); }, kDiary, "Dream", 0.3F},
        SeriesCase{"DreamZeroAsLineStaysAtZero",
                   [](DiaryConfig&, GraphConfig& g) {
                       GraphFixture::OnlyDiarySeries(g, 1, SeriesStyle::Line);
                   },
                   [](E& e) { e.Set(E::kScale5, std::int8_t(0)); }, kDiary, "Dream", 0.0F},
        SeriesCase{"ShapeMinusTwoAsBarKeepsItsValue",
                   [](DiaryConfig&, GraphConfig& g) {
                       GraphFixture::OnlyDiarySeries(g, 3, SeriesStyle::Bar);
                   },
                   [](E& e) { e.Set(E::kScale4, std::int8_t(-2)); }, kDiary, "Shape", -2.0F},
        SeriesCase{"ChoiceIndexZeroPlotsMinusFour",
                   [](DiaryConfig& c, GraphConfig& g) {
                       // The choice parameter must be enabled in the configuration as well,
                       // because a disabled parameter gives no series even when its series is
                       // visible.
                       c.SetEnabled(DiaryConfig::Choice1, true);
                       GraphFixture::OnlyDiarySeries(g, 14, SeriesStyle::Point);
                   },
                   [](E& e) { e.SetCombo(0, 0); }, kDiary, "Combo 1", -4.0F},
        SeriesCase{"ChoiceIndexEightPlotsPlusFour",
                   [](DiaryConfig& c, GraphConfig& g) {
                       c.SetEnabled(DiaryConfig::Choice1, true);
                       GraphFixture::OnlyDiarySeries(g, 14, SeriesStyle::Bar);
                   },
                   [](E& e) { e.SetCombo(0, 8); }, kDiary, "Combo 1", 4.0F},
        SeriesCase{"SpinThreeValueAsStored",
                   [](DiaryConfig& c, GraphConfig& g) {
                       c.SetEnabled(DiaryConfig::Spin3, true);
                       GraphFixture::OnlyDiarySeries(g, 13, SeriesStyle::Line);
                   },
                   [](E& e) { e.SetSpin(2, -3); }, kDiary, "Spin 3 Name", -3.0F},
        SeriesCase{"UnsetRatingPlotsMinusOne",
                   [](DiaryConfig&, GraphConfig& g) { OnlyFibroSeries(g, {3}); },
                   [](E& e) { e.SetRating(3, -1); }, kFibro, "Sleep", -1.0F},
        SeriesCase{"EffectRatingAsStored",
                   [](DiaryConfig&, GraphConfig& g) { OnlyFibroSeries(g, {20}); },
                   [](E& e) { e.SetRating(20, 9); }, kFibro, "Effect", 9.0F}),
    [](const auto& info) { return std::string(info.param.name); });

// A parameter switched off in the configuration is not drawn even when its series is visible.
TEST_F(GraphFixture, DisabledParameterDefinesNoSeriesAndSpinAndChoiceEachKeepNameAndColour)
{
    // Mood is disabled while its series 0 is visible, so it must not appear; spin 1 and choice 2
    // are enabled with series 11 and 15 made visible.
    Configure([](DiaryConfig& c, GraphConfig& g) {
        c.SetEnabled(DiaryConfig::Spin1, true);
        c.SetEnabled(DiaryConfig::Choice2, true);
        c.SetEnabled(DiaryConfig::Mood, false);
        for (int k : {0, 11, 15}) {
            SeriesStyle s = g.DiarySeries(k);
            s.visible = true;
            g.SetDiarySeries(k, s);
        }
    });
    const std::vector<int> plotted = {AddEntryWith(Day(0))};
    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, kDiary);
    ASSERT_TRUE(build.plot);
    std::vector<QString> names;
    for (const GraphSeries& s : build.plot->series) {
        names.push_back(s.name);
    }
    // Dream, fatigue and shape are on by default; choices come before spins.
    EXPECT_EQ(names, (std::vector<QString>{"Dream", "Fatigue", "Shape", "Combo 2", "Spin 1 Name"}));
    // Combo 2 and Spin 1 each keep their own colour from the graph settings.
    EXPECT_EQ(build.plot->series[3].colour, QuillaRgb(0, 128, 0));
    EXPECT_EQ(build.plot->series[4].colour, QuillaRgb(196, 0, 196));
}

struct FailureCase
{
    const char* name;
    Settings settings;
    int dataKind;
    std::vector<std::pair<QString, bool>> messages; // text, titled
};

class GraphFailureTest : public GraphFixture, public ::testing::WithParamInterface<FailureCase>
{
};

// No plot is built, and the messages must match the expected list in texts, titled flags and
// order.
TEST_P(GraphFailureTest, NothingIsDrawnAndTheMessagesSaySo)
{
    const FailureCase& c = GetParam();
    Configure(c.settings);
    const std::vector<int> plotted = {AddEntryWith(Day(0))};
    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, c.dataKind);
    EXPECT_FALSE(build.plot.has_value());
    std::vector<std::pair<QString, bool>> shown;
    for (const GraphMessage& m : build.messages) {
        shown.emplace_back(m.text, m.titled);
    }
    EXPECT_EQ(shown, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphFailureTest,
                         ::testing::Values(
                             // Annotations alone are no graph.
                             FailureCase{"OnlyYesNoVisible",
                                         [](DiaryConfig&, GraphConfig& g) {
                                             // Series 4 and 5 are the yes/no rows, which give only
                                             // annotations, so no series exists and nothing can be
                                             // plotted.
                                             GraphFixture::OnlyDiarySeries(g, 4,
                                                                           SeriesStyle::Point);
                                             SeriesStyle s = g.DiarySeries(5);
                                             s.visible = true;
                                             g.SetDiarySeries(5, s);
                                         },
                                         kDiary,
                                         {{GraphPlotBuilder::kNothingToPlot, true}}},
                             FailureCase{"FibromyalgiaSeriesAllHiddenByDefault",
                                         [](DiaryConfig&, GraphConfig&) {},
                                         kFibro,
                                         {{GraphPlotBuilder::kNothingToPlot, true}}},
                             FailureCase{"UnknownDataKind",
                                         [](DiaryConfig&, GraphConfig&) {},
                                         2,
                                         {{GraphPlotBuilder::kInternalError, false},
                                          {GraphPlotBuilder::kNothingToPlot, true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphFixture, UnreadableGraphSettingsAreReportedWithoutTitle)
{
    const std::vector<int> plotted = {AddEntryWith(Day(0))};
    auto db = Open();
    // A directory created at the graph settings' companion path makes those settings unreadable,
    // which must give one untitled message and no plot.
    std::filesystem::create_directory(db->CompanionPath('g'));
    const GraphBuild build = BuildGraphPlot(*db, plotted, kDiary);
    EXPECT_FALSE(build.plot.has_value());
    ASSERT_EQ(build.messages.size(), 1u);
    EXPECT_EQ(build.messages[0].text, GraphPlotBuilder::kGraphConfigUnreadable);
    EXPECT_FALSE(build.messages[0].titled);
}

TEST_F(GraphFixture, NoPlottedEntryBuildsNothingAndSaysNothing)
{
    auto db = Open();
    // An empty selection must build nothing and stay silent, unlike an empty plot, which is
    // reported.
    const GraphBuild build = BuildGraphPlot(*db, {}, kDiary);
    EXPECT_FALSE(build.plot.has_value());
    EXPECT_TRUE(build.messages.empty());
}

TEST_F(GraphFixture, DiaryAnnotationsSitAtTheEntrysPlaceAndHeightInTheirColours)
{
    // Defaults: yes/no 1 and 2, real 1, integer 1 and weather are on and visible.
    AddEntryWith(Day(0));
    // Sets a yes/no mark, a real number, an integer and a weather value, so that each default
    // annotation has a text.
    const int second = AddEntryWith(Day(1), [](E& e) {
        e.Set(E::kCheckMark1, std::uint8_t(1));
        e.Set(E::kFloat1, 36.6F);
        e.Set(E::kInteger1, std::int32_t(72));
        e.Set(E::kWeather, std::int8_t(3));
    });
    // Only the second entry is plotted, so its annotations sit at plot position 0, not at its
    // entry index 1.
    const std::vector<int> plotted = {second};
    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, kDiary);
    ASSERT_TRUE(build.plot);
    std::vector<std::tuple<int, double, QString, std::uint32_t>> notes;
    for (const GraphAnnotation& a : build.plot->annotations) {
        notes.emplace_back(a.position, a.height, a.text, a.colour);
    }
    // On the diary axis from -4 to +4 the texts sit in fixed rows: 3.5, 3.0 and 2.5 above, -2.5
    // and -3.5 below; yes/no 2 is unset and reads "No", and the real number is written with two
    // decimals.
    const std::vector<std::tuple<int, double, QString, std::uint32_t>> expected = {
        {0, 3.5, "Yes", QuillaRgb(0, 255, 255)},
        {0, 3.0, "No", QuillaRgb(0, 128, 128)},
        {0, 2.5, "36.60", QuillaRgb(128, 128, 0)},
        {0, -2.5, "72", QuillaRgb(255, 255, 255)},
        {0, -3.5, "Rainy", QuillaRgb(0, 0, 0)}};
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(build.plot->axisLow, -4.0);
    EXPECT_EQ(build.plot->axisHigh, 4.0);
    EXPECT_EQ(build.plot->axisStep, 1.0);
}

TEST_F(GraphFixture, OutdoorHumidityFortyFiveIsWrittenAtSixOnTheFibromyalgiaAxis)
{
    // Series 0 and 24 are the only visible ones; series 24 is the annotation row that writes
    // outdoor humidity.
    Configure([](DiaryConfig&, GraphConfig& g) { OnlyFibroSeries(g, {0, 24}); });
    AddEntryWith(Day(0));
    const int second =
        AddEntryWith(Day(1), [](E& e) { e.Set(E::kOutdoorHumidity, std::int32_t(45)); });
    // Both entries are plotted, so the first gives annotations[0] and the second annotations[1] at
    // position 1.
    const std::vector<int> plotted = {0, second};
    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, kFibro);
    ASSERT_TRUE(build.plot);
    ASSERT_EQ(build.plot->annotations.size(), 2u);
    const GraphAnnotation& note = build.plot->annotations[1];
    EXPECT_EQ(note.position, 1);
    // The fibromyalgia axis runs from 0 to 10, and the text sits at 6 on it.
    EXPECT_EQ(note.height, 6.0);
    EXPECT_EQ(note.text, "45");
    EXPECT_EQ(note.colour, QuillaRgb(255, 0, 255));
    EXPECT_EQ(build.plot->axisLow, 0.0);
    EXPECT_EQ(build.plot->axisHigh, 10.0);
}

// An entry that cannot be read repeats the values of the one read before it.
TEST_F(GraphFixture, UnreadableEntryRepeatsThePreviousEntrysValues)
{
    Configure([](DiaryConfig&, GraphConfig& g) { OnlyDiarySeries(g, 0, SeriesStyle::Line); });
    const int first = AddEntryWith(Day(0), [](E& e) { e.Set(E::kMood, std::int8_t(-2)); });
    const int second = AddEntryWith(Day(1), [](E& e) { e.Set(E::kMood, std::int8_t(3)); });
    // Position 42 names no entry (only two exist), so its point takes the mood -2 of the entry
    // read before it.
    const std::vector<int> plotted = {first, 42, second};
    auto db = Open();
    const GraphBuild build = BuildGraphPlot(*db, plotted, kDiary);
    ASSERT_TRUE(build.plot);
    EXPECT_EQ(build.plot->series[0].values, (std::vector<float>{-2.0F, -2.0F, 3.0F}));
    // The unreadable point also repeats the previous point's label, not a label of its own.
    EXPECT_EQ(build.plot->labels[1], build.plot->labels[0]);
}

TEST(GraphPointLabel, IsThePosixDateAndTimeJoinedByAHyphen)
{
    // PointLabel writes month, day and two-digit year with slashes, then the 24-hour time, joined
    // by a hyphen; the time is built in local time to match it.
    const std::int64_t t = QDateTime(QDate(2027, 3, 5), QTime(7, 8, 9)).toSecsSinceEpoch();
    EXPECT_EQ(GraphPlotBuilder::PointLabel(t), "03/05/27-07:08:09");
}

} // namespace
