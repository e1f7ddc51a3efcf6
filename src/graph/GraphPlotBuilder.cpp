/*
 * Builds a GraphPlot for a list of entry index positions. Static tables tie each diary or
 * fibromyalgia parameter to a graph-settings slot and to a value getter or a text maker. DiaryPlan
 * or FibroPlan keeps the visible ones, appends their series and legend rows to the plot, and
 * returns a Plan of per-entry functions. BuildGraphPlot then reads each entry into db.entry and
 * runs it through the Plan to fill the series values and the per-point annotations. Plan.values[n]
 * must match plot.series[n]; each plan function keeps this by pushing both together, and the same
 * holds for notes and noteRows.
 */
#include "graph/GraphPlotBuilder.h"

#include "storage/CDiaryDatabase.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

// These texts reach the user only as GraphBuild messages; the page decides how to show them.
const QString GraphPlotBuilder::kNothingToPlot = QStringLiteral(
    "Nothing to plot! Set graph visibility for some parameters in the corresponding Options!");
const QString GraphPlotBuilder::kGraphConfigUnreadable =
    QStringLiteral("Unable to read the graph configuration!");
const QString GraphPlotBuilder::kInternalError = QStringLiteral("Internal graph error (default:)");

namespace {

using Value = std::function<float(const EntryRecord&)>;
using Text = std::function<QString(const EntryRecord&, const DiaryConfig&)>;

// A diary parameter drawn as a curve. group must be enabled in the diary configuration, style
// selects its graph settings, and barRule allows its zeros to be lifted when it is drawn as bars.
struct SeriesDef
{
    DiaryConfig::Group group;
    int style; // the graph settings' diary series
    bool barRule;
    Value value;
};

// A parameter shown as text per point rather than as a curve; height is its fixed place on the
// value axis.
struct AnnotationDef
{
    DiaryConfig::Group group;
    int style;
    double height;
    Text text;
};

// snprintf truncates output longer than 63 characters rather than overflowing the buffer.
QString Formatted(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return QString::fromLatin1(text);
}

QString Number(std::int32_t value)
{
    return QString::number(value);
}

// Mood, dream, fatigue, shape, choices 1 to 3, spins 1 to 3: the order of definition.
const std::array<SeriesDef, 10>& DiarySeries()
{
    using E = EntryRecord;
    // The order of this table is the order of plot.series and so of the legend. A choice's combo
    // index is shifted down by 4, so index 4 plots at 0 and index 0 at -4.
    static const std::array<SeriesDef, 10> defs = {{
        {DiaryConfig::Mood, 0, true, [](const E& e) { return float(e.Get(E::kMood)); }},
        {DiaryConfig::Dream, 1, true, [](const E& e) { return float(e.Get(E::kScale5)); }},
        {DiaryConfig::Fatigue, 2, true, [](const E& e) { return float(e.Get(E::kScale3)); }},
        {DiaryConfig::Shape, 3, true, [](const E& e) { return float(e.Get(E::kScale4)); }},
        {DiaryConfig::Choice1, 14, false, [](const E& e) { return float(e.Combo(0) - 4); }},
        {DiaryConfig::Choice2, 15, false, [](const E& e) { return float(e.Combo(1) - 4); }},
        {DiaryConfig::Choice3, 16, false, [](const E& e) { return float(e.Combo(2) - 4); }},
        {DiaryConfig::Spin1, 11, false, [](const E& e) { return float(e.Spin(0)); }},
        {DiaryConfig::Spin2, 12, false, [](const E& e) { return float(e.Spin(1)); }},
        {DiaryConfig::Spin3, 13, false, [](const E& e) { return float(e.Spin(2)); }},
    }};
    return defs;
}

const std::array<AnnotationDef, 7>& DiaryAnnotations()
{
    using E = EntryRecord;
    using C = DiaryConfig;
    // Static so that every annotation lambda below can use it without capturing.
    static const auto yesNo = [](bool on) {
        return on ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    // Yes/no and real texts sit above the middle at 3.5 to 2.0, and integers and weather sit below
    // at -2.5 to -3.5, all inside the -4..4 axis that DiaryPlan sets.
    static const std::array<AnnotationDef, 7> defs = {{
        {C::YesNo1, 4, 3.5, [](const E& e, const C&) { return yesNo(e.Get(E::kCheckMark1) != 0); }},
        {C::YesNo2, 5, 3.0, [](const E& e, const C&) { return yesNo(e.Get(E::kCheckMark2) != 0); }},
        {C::Real1, 6, 2.5,
         [](const E& e, const C&) { return Formatted("%0.2f", e.Get(E::kFloat1)); }},
        {C::Real2, 7, 2.0,
         [](const E& e, const C&) { return Formatted("%0.2f", e.Get(E::kFloat2)); }},
        {C::Integer1, 8, -2.5, [](const E& e, const C&) { return Number(e.Get(E::kInteger1)); }},
        {C::Integer2, 9, -3.0, [](const E& e, const C&) { return Number(e.Get(E::kInteger2)); }},
        {C::Weather, 10, -3.5,
         [](const E& e, const C& c) {
             // The stored weather index is checked against the group's name count before it is
             // used to look up a name.
             const int value = e.Get(E::kWeather);
             // A value outside the five names has no name to show.
             return value >= 0 && value < C::kGroups[C::Weather].nameCount
                        ? QString::fromStdString(c.ValueName(C::Weather, value))
                        : QString();
         }},
    }};
    return defs;
}

// Fibromyalgia texts have no configuration group, so only the style's visibility decides whether
// they appear.
struct FibroAnnotationDef
{
    int style; // the graph settings' fibromyalgia series 21..25
    double height;
    std::function<QString(const EntryRecord&)> text;
};

const std::array<FibroAnnotationDef, 5>& FibroAnnotations()
{
    using E = EntryRecord;
    // Heights 9 down to 5 keep these texts inside FibroPlan's 0..10 axis.
    static const std::array<FibroAnnotationDef, 5> defs = {{
        {21, 9.0, [](const E& e) { return Formatted("%0.2f", e.Get(E::kBodyTemperature)); }},
        {22, 8.0, [](const E& e) { return Formatted("%0.2f", e.Get(E::kOutdoorTemperature)); }},
        {23, 7.0, [](const E& e) { return Formatted("%0.2f", e.Get(E::kIndoorTemperature)); }},
        {24, 6.0, [](const E& e) { return Number(e.Get(E::kOutdoorHumidity)); }},
        {25, 5.0, [](const E& e) { return Number(e.Get(E::kIndoorHumidity)); }},
    }};
    return defs;
}

// Types above Point fall back to a line. The cast keeps the number, so SeriesStyle's Line, Bar and
// Point must share GraphSeriesKind's numbering; for example, type 1 becomes Bar.
GraphSeries SeriesFrom(const SeriesStyle& style, const QString& name)
{
    GraphSeries series;
    series.name = name;
    series.colour = style.colour;
    series.kind = style.type <= SeriesStyle::Point ? static_cast<GraphSeriesKind>(style.type)
                                                   : GraphSeriesKind::Line;
    series.width = style.width;
    return series;
}

// What one data kind contributes per entry, bound to the settings of this drawing.
struct Plan
{
    std::vector<std::function<float(const EntryRecord&)>> values;
    std::vector<std::pair<GraphAnnotation, std::function<QString(const EntryRecord&)>>> notes;
};

// A parameter is skipped when it is disabled in the diary configuration or hidden in the graph
// settings; both must allow it.
Plan DiaryPlan(const DiaryConfig& config, const GraphConfig& graph, GraphPlot& plot)
{
    Plan plan;
    for (const SeriesDef& def : DiarySeries()) {
        const SeriesStyle style = graph.DiarySeries(def.style);
        if (!config.Enabled(def.group) || !style.visible) {
            continue;
        }
        // Mood always gets a fixed name, and every other series takes the caption configured for
        // its group.
        const QString name = def.group == DiaryConfig::Mood
                                 ? QStringLiteral("Mood")
                                 : QString::fromStdString(config.Caption(def.group));
        plot.series.push_back(SeriesFrom(style, name));
        // A zero bar would have no height at all; lifted a little it stays visible.
        const bool lift = def.barRule && style.type == SeriesStyle::Bar;
        plot.series.back().zeroLifted = lift;
        // The closure copies the getter and the lift flag. A mood of 0 on a bar series yields 0.3,
        // while on a line series it stays 0.
        plan.values.push_back([value = def.value, lift](const EntryRecord& e) {
            const float v = value(e);
            return lift && v == 0.0F ? 0.3F : v;
        });
    }
    for (const AnnotationDef& def : DiaryAnnotations()) {
        const SeriesStyle style = graph.DiarySeries(def.style);
        if (!config.Enabled(def.group) || !style.visible) {
            continue;
        }
        GraphAnnotation note;
        note.height = def.height;
        note.colour = style.colour;
        // config is captured by reference, so it must outlive the Plan; in BuildGraphPlot it is
        // db.config, which does.
        plan.notes.emplace_back(
            note, [text = def.text, &config](const EntryRecord& e) { return text(e, config); });
        // One legend row per note, pushed in the same order as plan.notes.
        plot.noteRows.push_back({def.group == DiaryConfig::Weather
                                     ? QStringLiteral("Weather")
                                     : QString::fromStdString(config.Caption(def.group)),
                                 style.colour});
    }
    // Diary values are plotted on a fixed axis from -4 to 4.
    plot.axisLow = -4.0;
    plot.axisHigh = 4.0;
    return plan;
}

// Rating k uses the settings' fibromyalgia series k and takes its name from kFibroSeries[k]. The
// text styles 21 to 25 index the same name table.
Plan FibroPlan(const GraphConfig& graph, GraphPlot& plot)
{
    Plan plan;
    for (int k = 0; k < EntryRecord::kRatingCount; ++k) {
        const SeriesStyle style = graph.FibroSeries(k);
        if (!style.visible) {
            continue;
        }
        plot.series.push_back(SeriesFrom(
            style,
            QString::fromLatin1(GraphConfig::kFibroSeries[std::size_t(k)].name.data(),
                                qsizetype(GraphConfig::kFibroSeries[std::size_t(k)].name.size()))));
        plan.values.push_back([k](const EntryRecord& e) { return float(e.Rating(k)); });
    }
    for (const FibroAnnotationDef& def : FibroAnnotations()) {
        const SeriesStyle style = graph.FibroSeries(def.style);
        if (!style.visible) {
            continue;
        }
        GraphAnnotation note;
        note.height = def.height;
        note.colour = style.colour;
        plan.notes.emplace_back(note, def.text);
        const auto& named = GraphConfig::kFibroSeries[std::size_t(def.style)].name;
        plot.noteRows.push_back(
            {QString::fromLatin1(named.data(), qsizetype(named.size())), style.colour});
    }
    // Ratings are plotted on a fixed axis from 0 to 10.
    plot.axisLow = 0.0;
    plot.axisHigh = 10.0;
    return plan;
}

} // namespace

// localtime_r converts the time to local time, and the year is reduced modulo 100, so 2027 prints
// as 27 and 21:30 prints as 21:30:00.
QString GraphPlotBuilder::PointLabel(std::int64_t seconds)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local = {};
    localtime_r(&t, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d-%02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min,
                  local.tm_sec);
    return QString::fromLatin1(text);
}

// Returns no plot, and possibly some messages, whenever the selection, the configuration or the
// chosen data kind gives nothing to draw.
GraphBuild BuildGraphPlot(CDiaryDatabase& db, std::span<const int> entries, int dataKind)
{
    GraphBuild build;
    // An empty selection returns no plot and no message.
    if (entries.empty()) {
        return build;
    }
    // An unreadable diary configuration also returns silently, with no message.
    if (!db.ReadConfig()) {
        return build;
    }
    if (!db.ReadGraphConfig()) {
        build.messages.push_back({GraphPlotBuilder::kGraphConfigUnreadable, false});
        return build;
    }
    GraphPlot plot;
    plot.background = db.graph_config.Background();
    Plan plan;
    if (dataKind == static_cast<int>(GraphDataKind::Diary)) {
        plan = DiaryPlan(db.config, db.graph_config, plot);
    } else if (dataKind == static_cast<int>(GraphDataKind::Fibromyalgia)) {
        plan = FibroPlan(db.graph_config, plot);
    } else {
        build.messages.push_back({GraphPlotBuilder::kInternalError, false});
    }
    if (plot.series.empty()) {
        // Annotations alone are no graph.
        build.messages.push_back({GraphPlotBuilder::kNothingToPlot, true});
        return build;
    }
    const std::size_t points = entries.size();
    plot.labels.reserve(points);
    plot.times.reserve(points);
    // plot.entries keeps the index positions in the order they were given, one per point.
    plot.entries.assign(entries.begin(), entries.end());
    for (GraphSeries& series : plot.series) {
        series.values.reserve(points);
    }
    // One annotation per visible note per point; for example, 14 points with 3 notes reserve 42.
    plot.annotations.reserve(points * plan.notes.size());
    // A record that cannot be read leaves the one read before it in the buffer, so that
    // entry's values stand in for it.
    db.entry = EntryRecord();
    // db.entry is reset just before this loop, so if the very first entry fails to read, its point
    // shows a default record's values.
    for (std::size_t p = 0; p < points; ++p) {
        // current_index selects the record that ReadEntryRecord loads into db.entry; the result of
        // the read is not checked.
        db.current_index = entries[p];
        db.ReadEntryRecord();
        const EntryRecord& e = db.entry;
        plot.labels.push_back(GraphPlotBuilder::PointLabel(e.DateTime()));
        plot.times.push_back(e.DateTime());
        // n indexes plan.values and plot.series alike, which holds because both were filled in the
        // same order.
        for (std::size_t n = 0; n < plan.values.size(); ++n) {
            plot.series[n].values.push_back(plan.values[n](e));
        }
        for (const auto& [shape, text] : plan.notes) {
            GraphAnnotation note = shape;
            // position is p, the place among the plotted entries, not the entry's index in the
            // diary.
            note.position = static_cast<int>(p);
            note.text = text(e);
            plot.annotations.push_back(std::move(note));
        }
    }
    build.plot = std::move(plot);
    return build;
}
