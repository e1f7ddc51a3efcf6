#pragma once

// Turns the plotted entries, the diary configuration and the graph settings into a GraphPlot.
// No widgets: failures come back as the messages the page shows, in order.

#include "graph/GraphPlot.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

class CDiaryDatabase;

// The data kinds of the page's data selector.
enum class GraphDataKind { Diary = 0, Fibromyalgia = 1 };

struct GraphMessage
{
    QString text;
    bool titled = true; // shown with the program title as caption
};

struct GraphBuild
{
    std::optional<GraphPlot> plot; // empty: nothing is drawn, the last drawing stays
    std::vector<GraphMessage> messages;
};

class GraphPlotBuilder
{
public:
    static const QString kNothingToPlot;
    static const QString kGraphConfigUnreadable;
    static const QString kInternalError;

    // The label of a point: the entry's local date and time as "%x-%X" in the POSIX locale
    // ("12/14/26-09:05:00").
    static QString PointLabel(std::int64_t seconds);
};

// dataKind is the data selector's index (0 diary, 1 fibromyalgia); entries are index
// positions in list order. Reads the configuration, the graph settings and every entry's
// record through db.
GraphBuild BuildGraphPlot(CDiaryDatabase& db, std::span<const int> entries, int dataKind);
