/*
 * Turns a report's per-day Data into line charts and draws them, together with the body pain heat
 * map. Make builds series holding one optional value per entry of data.days, in the same order.
 * The pain, symptom and mood charts get fixed ranges; measurement charts take their range from
 * their values and are skipped when nothing was measured. Charts left without a single value are
 * removed. Draw paints one chart inside a rectangle: title, legend, grid, date labels and one
 * polyline per series, broken wherever a day has no value, with x scaled over the whole from..to
 * range. DrawHeatMap places the two body figures and tints each region's label by how often it
 * hurt.
 */
#include "entries/HealthReportCharts.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The mean of some of a day's ratings, over those that were given.
std::optional<double> MeanOf(const HealthReport::Day& day, int first, int last)
{
    // first and last are inclusive rating indices. For example, ratings 4 and 6 with one row
    // unrated give 5.
    double sum = 0;
    int count = 0;
    for (int r = first; r <= last; ++r) {
        if (const auto& v = day.ratings[static_cast<std::size_t>(r)]) {
            sum += *v;
            ++count;
        }
    }
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

bool Any(const HealthReportCharts::Series& s)
{
    return std::any_of(s.values.begin(), s.values.end(),
                       [](const auto& v) { return v.has_value(); });
}

} // namespace

std::vector<HealthReportCharts::Chart> HealthReportCharts::Make(const HealthReport::Data& data)
{
    std::vector<Chart> charts;
    // Values follow data.days index by index; Draw relies on this when it pairs values[i] with
    // days[i].date.
    const auto series = [&](const QString& name, QColor colour, auto value) {
        Series s{name, colour, {}};
        for (const HealthReport::Day& day : data.days) {
            s.values.push_back(value(day));
        }
        return s;
    };
    Chart pain{QStringLiteral("Overall pain level (1 low .. 10 high)"), 1, 10, {}};
    const char* parts[] = {"Morning", "Afternoon", "Evening"};
    const QColor colours[] = {QColor(214, 96, 38), QColor(176, 32, 64), QColor(64, 64, 160)};
    // Ratings 0, 1 and 2 go straight into the pain chart, one series each.
    for (int r = 0; r < 3; ++r) {
        pain.series.push_back(
            series(QString::fromLatin1(parts[r]), colours[r], [r](const HealthReport::Day& d) {
                return d.ratings[static_cast<std::size_t>(r)];
            }));
    }
    charts.push_back(pain);
    // Physical averages ratings 3..11, mental 12..17 and weather effect 18..20, each over the rows
    // actually rated that day.
    Chart symptoms{QStringLiteral("Symptoms, average of the rows rated (1 best .. 10 worst)"),
                   1,
                   10,
                   {series(QStringLiteral("Physical"), QColor(38, 128, 60),
                           [](const HealthReport::Day& d) { return MeanOf(d, 3, 11); }),
                    series(QStringLiteral("Mental"), QColor(128, 60, 160),
                           [](const HealthReport::Day& d) { return MeanOf(d, 12, 17); }),
                    series(QStringLiteral("Weather effect"), QColor(40, 120, 170),
                           [](const HealthReport::Day& d) { return MeanOf(d, 18, 20); })}};
    charts.push_back(symptoms);
    Chart mood{QStringLiteral("Mood (-3 .. +3)"),
               -3,
               3,
               {series(QStringLiteral("Mood"), QColor(200, 150, 0),
                       [](const HealthReport::Day& d) { return d.mood; })}};
    charts.push_back(mood);
    const auto measurement = [&](int m, QColor colour) {
        return series(
            QString::fromLatin1(HealthReport::kMeasurementNames[static_cast<std::size_t>(m)]),
            colour, [m](const HealthReport::Day& d) {
                return d.measurements[static_cast<std::size_t>(m)];
            });
    };
    const std::pair<QString, std::vector<Series>> measured[] = {
        {QStringLiteral("Body temperature"), {measurement(0, QColor(200, 40, 40))}},
        {QStringLiteral("Outdoor and indoor temperature"),
         {measurement(1, QColor(40, 120, 170)), measurement(2, QColor(214, 96, 38))}},
        {QStringLiteral("Humidity (%)"),
         {measurement(3, QColor(40, 120, 170)), measurement(4, QColor(214, 96, 38))}}};
    // Only series with at least one value take part, and only they set the chart's range.
    for (const auto& [title, list] : measured) {
        Chart chart{title, 0, 0, {}};
        double low = 1e9, high = -1e9;
        for (const Series& s : list) {
            if (!Any(s)) {
                continue;
            }
            for (const auto& v : s.values) {
                if (v) {
                    low = std::min(low, *v);
                    high = std::max(high, *v);
                }
            }
            chart.series.push_back(s);
        }
        if (chart.series.empty()) {
            continue; // not measured in this range
        }
        // For example, values 36.5..37.5 give pad 0.5 and a range of 36..38. A single value of 20
        // gives 19..21.
        const double pad = std::max(0.5, (high - low) * 0.1);
        chart.low = std::floor(low - pad);
        chart.high = std::ceil(high + pad);
        charts.push_back(chart);
    }
    // A chart without a single value tells nothing.
    charts.erase(std::remove_if(charts.begin(), charts.end(),
                                [](const Chart& c) {
                                    // Only the fixed-range charts can be dropped here, since
                                    // measurement charts already skip empty series.
                                    return std::none_of(c.series.begin(), c.series.end(), Any);
                                }),
                 charts.end());
    return charts;
}

void HealthReportCharts::Draw(QPainter& p, const QRect& area, const Chart& chart,
                              const HealthReport::Data& data, const QFont& font)
{
    // The painter's font, pens, brush and render hints are restored at the end, so drawing a chart
    // does not change the caller's settings.
    p.save();
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    const int text = metrics.height();
    // The left margin fits a value label as wide as "-000.0", plus half a line.
    const int left = metrics.horizontalAdvance(QStringLiteral("-000.0")) + text / 2;
    // Above the plot, one and a half lines are kept for the title and legend; the rest of the
    // three lines taken from the height goes to the date labels below.
    const QRect plot(area.left() + left, area.top() + text + text / 2, area.width() - left - text,
                     area.height() - 3 * text);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top(), area.width(), text), Qt::AlignLeft, chart.title);
    // Legend at the right of the title line.
    int lx = area.right() - text;
    // The legend is laid out from the right edge leftwards in reverse series order, so it reads in
    // the original order.
    for (auto it = chart.series.rbegin(); it != chart.series.rend(); ++it) {
        const int w = metrics.horizontalAdvance(it->name);
        lx -= w;
        p.setPen(Qt::black);
        p.drawText(QRect(lx, area.top(), w, text), Qt::AlignLeft, it->name);
        lx -= text;
        p.fillRect(QRect(lx, area.top() + text / 4, text * 3 / 4, text / 2), it->colour);
        lx -= text;
    }
    // The floor on span avoids a division by zero if low equals high.
    const double span = std::max(chart.high - chart.low, 1e-9);
    const auto yOf = [&](double v) {
        return plot.bottom() - (v - chart.low) / span * plot.height();
    };
    // A one-day range counts as 1, which puts its only day at the left edge. For example, Jan
    // 1..Jan 31 gives 30, and Jan 16 lands halfway across.
    const int days = std::max(1, static_cast<int>(data.from.daysTo(data.to)));
    const auto xOf = [&](const QDate& d) {
        return plot.left() + static_cast<double>(data.from.daysTo(d)) / days * plot.width();
    };
    // Grid: five lines with their values.
    const int thin = std::max(1, p.device()->logicalDpiY() / 300);
    for (int i = 0; i <= 4; ++i) {
        // Labels get one decimal only for narrow ranges with fractional values. For example,
        // 36..38 prints 36, 36.5, 37, 37.5 and 38.
        const double v = chart.low + span * i / 4;
        const int y = static_cast<int>(yOf(v));
        p.setPen(QPen(QColor(210, 210, 210), thin));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), y - text / 2, left - text / 4, text),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', span < 8 && std::fmod(v, 1.0) != 0 ? 1 : 0));
    }
    p.setPen(QPen(Qt::black, thin));
    p.drawRect(plot);
    // Dates under the plot: the first, the last and three between.
    for (int i = 0; i <= 4; ++i) {
        // Integer steps: a 30-day range labels days 0, 7, 15, 22 and 30.
        const QDate d = data.from.addDays(days * i / 4);
        const int x = static_cast<int>(xOf(d));
        const QString label = QLocale::c().toString(d, QStringLiteral("d MMM yy"));
        const int w = metrics.horizontalAdvance(label);
        // The clamp keeps the first and last labels inside the chart area.
        const int lxi = std::clamp(x - w / 2, area.left(), area.right() - w);
        p.drawText(QRect(lxi, plot.bottom() + text / 4, w, text), Qt::AlignLeft, label);
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (const Series& s : chart.series) {
        p.setPen(QPen(s.colour, std::max(2, thin * 2)));
        QPainterPath path;
        bool open = false;
        // The loop stops at the shorter of the values and the days.
        for (std::size_t i = 0; i < s.values.size() && i < data.days.size(); ++i) {
            if (!s.values[i]) {
                open = false; // a gap where a day was not rated
                continue;
            }
            const QPointF at(xOf(data.days[i].date), yOf(*s.values[i]));
            if (open) {
                path.lineTo(at);
            } else {
                path.moveTo(at);
                open = true;
            }
            // Dots are drawn only for series of up to 62 values, where they stay apart.
            if (s.values.size() <= 62) {
                p.setBrush(s.colour);
                const double r = std::max(2, thin * 3);
                p.drawEllipse(at, r, r);
                p.setBrush(Qt::NoBrush);
            }
        }
        p.drawPath(path);
    }
    p.restore();
}

// The figures are drawn at 1.5 and 4.5 inches from the left. Regions 0..4 are labelled left of the
// first figure and 5..9 right of it; 10..13 go left of the second and 14..17 right of it. Labels
// read region + 1.
void HealthReportCharts::DrawHeatMap(QPainter& p, const QFont& font, int dpiX, int top, int w,
                                     int h, const QStringList& texts,
                                     const std::vector<int>& totals, int most, const QPixmap& first,
                                     const QPixmap& second)
{
    p.save();
    const int firstLeft = dpiX * 3 / 2;
    const int secondLeft = dpiX * 9 / 2;
    p.drawPixmap(QRect(firstLeft, top, w, h), first);
    p.drawPixmap(QRect(secondLeft, top, w, h), second);
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    const int line = metrics.height();
    // Label rows are spread over the figure height less one line: five rows beside the first
    // figure, four beside the second.
    const int b = h - line;
    const int patch = dpiX * 13 / 10;
    const auto heat = [&](int region) {
        const int total = totals[static_cast<std::size_t>(region)];
        if (total == 0) {
            return QColor(Qt::transparent);
        }
        // t is at least 0.15, so even one case is tinted. For example, with most 10, a total of 5
        // gives RGB(255, 147, 110) and 10 gives RGB(255, 60, 20).
        const double t = std::clamp(static_cast<double>(total) / most, 0.15, 1.0);
        return QColor(255, static_cast<int>(235 - 175 * t), static_cast<int>(200 - 180 * t));
    };
    const auto label = [&](int region, int x, int y, bool rightAligned) {
        // The two-line box sits outside the figure with a gap of a twentieth of an inch, and text
        // wraps inside it.
        const QRect box(rightAligned ? x - patch - dpiX / 20 : x + dpiX / 20, y, patch, line * 2);
        p.fillRect(box, heat(region));
        p.setPen(Qt::black);
        p.drawText(box.adjusted(line / 4, 0, -line / 4, 0),
                   (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                       Qt::TextWordWrap,
                   QStringLiteral("%1: %2").arg(region + 1).arg(texts.value(region)));
    };
    for (int i = 0; i < 5; ++i) {
        const int y = top + b * i / 5;
        label(i, firstLeft, y, true);
        label(i + 5, firstLeft + w, y, false);
    }
    for (int i = 0; i < 4; ++i) {
        const int y = top + b * i / 4;
        label(10 + i, secondLeft, y, true);
        label(14 + i, secondLeft + w, y, false);
    }
    p.restore();
}
