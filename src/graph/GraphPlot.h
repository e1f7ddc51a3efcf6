#pragma once

// What the graph page draws for a set of entries: one point per entry along the horizontal
// axis, one curve per parameter, texts placed at an entry's position and a fixed height, and
// the value axis. Plain data, built by BuildGraphPlot and drawn by GraphCanvas.

#include <QString>
#include <cstdint>
#include <vector>

enum class GraphSeriesKind { Line = 0, Bar = 1, Point = 2 };

struct GraphSeries
{
    QString name;
    std::uint32_t colour = 0; // red in the low byte, as the graph settings store it
    GraphSeriesKind kind = GraphSeriesKind::Line;
    int width = 1;
    std::vector<float> values; // one per point
    // Zeros of this series are drawn at 0.3 so that their bars stay visible.
    bool zeroLifted = false;
};

struct GraphAnnotation
{
    int position = 0; // the entry's place among the plotted entries, from 0
    double height = 0.0;
    QString text;
    std::uint32_t colour = 0;
};

// One row of texts (a yes/no, a measurement, the weather), named for the legend.
struct GraphNoteRow
{
    QString name;
    std::uint32_t colour = 0;
};

struct GraphPlot
{
    std::uint32_t background = 0;
    // Per point, in plotted order: the label ("%x-%X" in the POSIX locale), the entry's index
    // position in the diary and its date and time.
    std::vector<QString> labels;
    std::vector<int> entries;
    std::vector<std::int64_t> times;
    std::vector<GraphSeries> series;
    std::vector<GraphAnnotation> annotations;
    std::vector<GraphNoteRow> noteRows;
    double axisLow = 0.0;
    double axisHigh = 0.0;
    double axisStep = 1.0;

    int SeriesCount() const { return static_cast<int>(series.size()); }
    int PointCount() const { return static_cast<int>(labels.size()); }
};
