#pragma once

// The charts of the health report, drawn with a QPainter on any device: line charts of the
// ratings and measurements over the days of the report, and the body pain map as a heat map.

#include "entries/HealthReport.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <vector>

class QPainter;

class HealthReportCharts
{
public:
    struct Series
    {
        QString name;
        QColor colour;
        std::vector<std::optional<double>> values; // one per day of the report
    };
    struct Chart
    {
        QString title;
        double low = 0, high = 10;
        std::vector<Series> series;
    };

    // The charts worth drawing for these days: the three pain levels, the averages of the
    // physical and mental symptoms and of the weather ratings, and each measurement taken.
    static std::vector<Chart> Make(const HealthReport::Data& data);
    static void Draw(QPainter& painter, const QRect& area, const Chart& chart,
                     const HealthReport::Data& data, const QFont& font);
    // The two figures with each region's text on a patch whose colour deepens with the
    // region's total against the most any region has.
    static void DrawHeatMap(QPainter& painter, const QFont& font, int dpiX, int top, int w, int h,
                            const QStringList& texts, const std::vector<int>& totals, int most,
                            const QPixmap& first, const QPixmap& second);
};
