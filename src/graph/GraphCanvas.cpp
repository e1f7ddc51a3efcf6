/*
 * Draws a GraphPlot with QCustomPlot and answers the mouse over it. Draw clears the old
 * plottables, then BuildSeries makes one bar or graph per series on keys 0 to n-1, BuildAxes
 * labels those keys and sets the value axis, and the AnnotationLayer receives the texts to paint
 * over the curves. m_plottables keeps the series in plot order for PlaceOf and PointAt, while the
 * legend-only graphs for note rows stay out of it. Hover and double click map a pixel back to a
 * point index through PointAt.
 */
#include "graph/GraphCanvas.h"

#include "graph/GraphEntryRows.h"
#include "platform/PrivateFile.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPrinter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

QColor ColourOf(std::uint32_t stored)
{
    // The stored value keeps red in the low byte, green in the next and blue in the third:
    // 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

// The fonts the graph was designed with ("Arial,7,N" and "Arial,7,B").
QFont GraphFont(bool bold = false)
{
    QFont font(QStringLiteral("Arial"), 7);
    font.setBold(bold);
    return font;
}

// The largest distance in pixels between the cursor and a line or point marker that still counts
// as a hit.
constexpr double kHitPixels = 8.0;

} // namespace

// The texts of a drawing, each at its entry's position and height on a box of the background
// colour. Drawn in one pass: thousands of separate text items would make every redraw slow,
// and where texts of one row would overlap only the first of them is drawn.
class AnnotationLayer : public QCPLayerable
{
public:
    AnnotationLayer(QCustomPlot* plot, QCPAxis* keys, QCPAxis* values)
        : QCPLayerable(plot, QStringLiteral("notes")), m_keys(keys), m_values(values)
    {
    }

    void Set(std::vector<GraphAnnotation> notes, QColor backdrop)
    {
        m_notes = std::move(notes);
        m_backdrop = backdrop;
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        applyAntialiasingHint(painter, false, QCP::aeItems);
    }
    // Texts are clipped to the axis rectangle, so none spill over the tick labels or the legend.
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }

    void draw(QCPPainter* painter) override
    {
        if (m_notes.empty()) {
            return;
        }
        painter->setFont(GraphFont());
        const QFontMetrics metrics(GraphFont(), painter->device());
        const QRect area = clipRect();
        std::map<double, double> rowEnd; // per height, the right edge of the last text drawn
        for (const GraphAnnotation& note : m_notes) {
            const double x = m_keys->coordToPixel(note.position);
            // A text whose centre lies more than 200 pixels beyond either side of the axis
            // rectangle is skipped; nearer ones are still laid out, since their box may reach
            // inside.
            if (x < area.left() - 200 || x > area.right() + 200) {
                continue;
            }
            QRectF box = metrics.boundingRect(note.text);
            box.adjust(-2, 0, 2, 0);
            // The box is centred on the entry's key and on its height on the value axis, with two
            // pixels of padding at each side.
            box.moveCenter(QPointF(x, m_values->coordToPixel(note.height)));
            // Rows are keyed by the exact height value. The first text at a height is always
            // drawn; a later one only when its box starts at least 2 pixels right of the last
            // drawn box at that height, in the order the notes are given. For example, boxes
            // spanning 100 to 140 and then 130 to 170 at one height keep only the first.
            auto [end, fresh] = rowEnd.emplace(note.height, -1e9);
            if (!fresh && box.left() < end->second + 2) {
                continue;
            }
            // Only drawn texts move the row's edge, so a skipped text does not push later ones
            // away.
            end->second = box.right();
            painter->fillRect(box, m_backdrop);
            painter->setPen(ColourOf(note.colour));
            painter->drawText(box, Qt::AlignCenter, note.text);
        }
    }

private:
    QCPAxis* m_keys;
    QCPAxis* m_values;
    std::vector<GraphAnnotation> m_notes;
    QColor m_backdrop;
};

GraphCanvas::GraphCanvas(QWidget* parent) : QCustomPlot(parent)
{
    setAccessibleName(QStringLiteral("Graph"));
    setMouseTracking(true);
    setNoAntialiasingOnDrag(true);
    // The notes layer must exist before AnnotationLayer is made, because its constructor joins the
    // layer of that name; sitting above main keeps the texts over the curves.
    addLayer(QStringLiteral("notes"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    m_notes = new AnnotationLayer(this, xAxis, yAxis);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(GraphFont());
        axis->setLabelFont(GraphFont(true));
    }
    xAxis->grid()->setVisible(false);
    legend->setFont(GraphFont());
    legend->setIconSize(16, 8);
    // The legend takes a row of its own above the axes, so it never hides a curve.
    axisRect()->insetLayout()->take(legend);
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, legend);
    // A tiny stretch factor holds the legend row at its minimum height and gives the rest of the
    // height to the axes.
    plotLayout()->setRowStretchFactor(0, 0.001);
    // Legend items fill across, six to a row, before wrapping.
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(6);
    legend->setBorderPen(Qt::NoPen);
    legend->setBrush(Qt::NoBrush);
    legend->setMargins(QMargins(4, 2, 4, 0));
    legend->setVisible(false);
    setBackground(QColor(196, 196, 196));
}

void GraphCanvas::Clear()
{
    clearPlottables();
    // m_plottables holds only pointers to the plottables clearPlottables just deleted, so it must
    // be emptied with them.
    m_plottables.clear();
    m_notes->Set({}, QColor());
    legend->setVisible(false);
    m_plot.reset();
    m_hovered = -1;
    replot();
}

void GraphCanvas::Draw(const GraphPlot& plot)
{
    clearPlottables();
    m_plottables.clear();
    m_hovered = -1;
    // The whole plot is kept for hover texts, hit tests and the entry indices of double clicks.
    m_plot = plot;
    const QColor backdrop = ColourOf(plot.background);
    setBackground(backdrop);
    BuildSeries(plot);
    BuildAxes(plot);
    m_notes->Set(plot.annotations, backdrop);
    // The rows of texts have no curve; an empty graph in their colour names them in the
    // legend, so the picture says what each row of texts is.
    for (const GraphNoteRow& row : plot.noteRows) {
        // These key graphs are not added to m_plottables, so PointAt never tests them;
        // clearPlottables deletes them with the rest on the next Draw or Clear.
        auto* key = new QCPGraph(xAxis, yAxis);
        key->setName(row.name);
        key->setPen(Qt::NoPen);
        key->setLineStyle(QCPGraph::lsNone);
        const QColor colour = ColourOf(row.colour);
        key->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, colour, colour, 8));
    }
    legend->setVisible(plot.SeriesCount() > 0);
    replot();
}

void GraphCanvas::BuildSeries(const GraphPlot& plot)
{
    const int points = plot.PointCount();
    QVector<double> keys(points);
    for (int p = 0; p < points; ++p) {
        // Each point sits at its own integer key, so the x axis counts points, not times.
        keys[p] = p;
    }
    const auto bars = std::count_if(plot.series.begin(), plot.series.end(),
                                    [](const auto& s) { return s.kind == GraphSeriesKind::Bar; });
    // A bars group places two or more bar series side by side at each key; a single bar series
    // needs none.
    QCPBarsGroup* group = bars > 1 ? new QCPBarsGroup(this) : nullptr;
    // Markers on the points of a line only while they are far enough apart to be told apart.
    const bool lineMarkers = points <= 60;
    for (const GraphSeries& series : plot.series) {
        const QColor colour = ColourOf(series.colour);
        QVector<double> values(points);
        // A series shorter than the point count leaves its last keys at 0.
        for (int p = 0; p < points && p < int(series.values.size()); ++p) {
            values[p] = series.values[std::size_t(p)];
        }
        QCPAbstractPlottable* made = nullptr;
        if (series.kind == GraphSeriesKind::Bar) {
            auto* bar = new QCPBars(xAxis, yAxis);
            // The bars of one key share 0.8 of the unit slot: two bar series are 0.4 wide each,
            // and a single one is 0.8.
            bar->setWidth(0.8 / double(std::max<qsizetype>(bars, 1)));
            bar->setPen(QPen(colour.darker(140), 1));
            bar->setBrush(colour);
            bar->setData(keys, values, true);
            if (group != nullptr) {
                bar->setBarsGroup(group);
            }
            made = bar;
        } else {
            auto* graph = new QCPGraph(xAxis, yAxis);
            graph->setPen(QPen(colour, series.width));
            graph->setData(keys, values, true);
            if (series.kind == GraphSeriesKind::Line) {
                graph->setLineStyle(QCPGraph::lsLine);
                if (lineMarkers) {
                    graph->setScatterStyle(
                        QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 3 + series.width));
                }
            } else {
                graph->setLineStyle(QCPGraph::lsNone);
                graph->setScatterStyle(
                    QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 4 + 2 * series.width));
            }
            made = graph;
        }
        made->setName(series.name);
        made->setAntialiased(points <= 2000);
        m_plottables.push_back(made);
    }
}

void GraphCanvas::BuildAxes(const GraphPlot& plot)
{
    const int points = plot.PointCount();
    // As many labels along the bottom as fit side by side; the others stay unlabelled.
    const int room = std::max(2, (std::max(width(), 400) - 80) / 72);
    // Labels go on every k-th point so that at most room labels appear. At 800 pixels wide, room
    // is (800 - 80) / 72 = 10, and 95 points give every = (95 + 9) / 10 = 10, labelling points 0,
    // 10, ..., 90; widths under 400 count as 400.
    const int every = std::max(1, (points + room - 1) / room);
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    for (int p = 0; p < points; p += every) {
        QString label = plot.labels[std::size_t(p)];
        // A dash in a label becomes a line break, so its parts stack under the tick.
        label.replace(QLatin1Char('-'), QLatin1Char('\n'));
        ticker->addTick(p, label);
    }
    xAxis->setTicker(ticker);
    xAxis->setSubTicks(false);
    // Half a unit of margin at each end centres the first and last points in their slots; with no
    // points the range is -0.5 to 0.5.
    xAxis->setRange(-0.5, std::max(points, 1) - 0.5);

    QSharedPointer<QCPAxisTickerFixed> steps(new QCPAxisTickerFixed);
    steps->setTickStep(plot.axisStep);
    // ssNone keeps the plot's own step at every range, so the grid lines fall on the step the plot
    // asked for.
    steps->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    yAxis->setTicker(steps);
    yAxis->setRange(plot.axisLow, plot.axisHigh);
    yAxis->grid()->setVisible(true);
    yAxis->grid()->setPen(QPen(QColor(0, 0, 0, 70), 1, Qt::DotLine));
    yAxis->grid()->setZeroLinePen(QPen(QColor(0, 0, 0, 140), 1));
}

// The PNG is written only when PrivateFile::Prepare succeeds; a failure of either step returns
// false.
bool GraphCanvas::SavePicture(const QString& path)
{
    // A picture of the diary's figures is as private as the diary.
    return quilla::platform::PrivateFile::Prepare(path) &&
           savePng(path, kPictureWidth, kPictureHeight, 1.0, -1, 300, QCP::ruDotsPerInch);
}

bool GraphCanvas::PrintOn(QPrinter& printer)
{
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const double marginX = 0.8 * printer.logicalDpiX();
    const double marginY = 0.8 * printer.logicalDpiY();
    const QRectF area = QRectF(0, 0, printer.width(), printer.height())
                            .adjusted(marginX, marginY, -marginX, -marginY);
    // The graph is laid out at screen size and scaled onto the page, so its fonts and lines
    // keep their proportions at the printer's resolution.
    const double scale = printer.logicalDpiX() / 96.0;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    // Passing the area divided by the scale lays the graph out at screen pixel size. At 600 dpi
    // the scale is 6.25, so an area 4800 pixels wide is laid out 768 wide and scaled back up.
    toPainter(&painter, int(area.width() / scale), int(area.height() / scale));
    // Ending the painter gives the result of printing.
    return painter.end();
}

void GraphCanvas::CopyToClipboard()
{
    QApplication::clipboard()->setPixmap(toPixmap(kPictureWidth, kPictureHeight));
}

QPointF GraphCanvas::PlaceOf(int p, int n) const
{
    // An unknown series index gives the origin (0, 0).
    if (n < 0 || n >= int(m_plottables.size())) {
        return {};
    }
    QCPAbstractPlottable* plottable = m_plottables[std::size_t(n)];
    return plottable->interface1D()->dataPixelPosition(p);
}

std::optional<int> GraphCanvas::PointAt(const QPointF& place) const
{
    if (!m_plot || m_plot->PointCount() == 0) {
        return std::nullopt;
    }
    // The cursor's x is rounded to the nearest key, so only the point column under it is tested.
    const int p = int(std::lround(xAxis->pixelToCoord(place.x())));
    if (p < 0 || p >= m_plot->PointCount()) {
        return std::nullopt;
    }
    // The zero line's pixel height is the far end of every bar, below positive values and above
    // negative ones.
    const double zero = yAxis->coordToPixel(0.0);
    for (int n = 0; n < int(m_plottables.size()); ++n) {
        const QPointF at = PlaceOf(p, n);
        if (auto* bar = qobject_cast<QCPBars*>(m_plottables[std::size_t(n)])) {
            // A bar is hit anywhere across half its drawn width (at least 3 pixels) and between
            // its top and the zero line, with 2 pixels of slack; lines and points need the cursor
            // within kHitPixels of the value.
            const double half = std::max(
                3.0, std::abs(xAxis->coordToPixel(bar->width()) - xAxis->coordToPixel(0.0)) / 2);
            const bool inside = std::abs(place.x() - at.x()) <= half &&
                                place.y() >= std::min(at.y(), zero) - 2 &&
                                place.y() <= std::max(at.y(), zero) + 2;
            if (inside) {
                return p;
            }
        } else if (std::hypot(place.x() - at.x(), place.y() - at.y()) <= kHitPixels) {
            return p;
        }
    }
    return std::nullopt;
}

QString GraphCanvas::PointText(int p) const
{
    if (!m_plot || p < 0 || p >= m_plot->PointCount()) {
        return {};
    }
    // Only the date and time cells of the row texts are used.
    const QStringList row = GraphEntryRows::RowTexts(m_plot->times[std::size_t(p)]);
    QStringList lines = {row[0] + QStringLiteral("  ") + row[1]};
    for (const GraphSeries& series : m_plot->series) {
        if (p < int(series.values.size())) {
            float value = series.values[std::size_t(p)];
            // The entry's own value, not the height its bar was lifted to.
            if (series.zeroLifted && value == 0.3F) {
                value = 0.0F;
            }
            lines << series.name + QStringLiteral(": ") + QString::number(double(value), 'g', 4);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    const std::optional<int> p = PointAt(event->position());
    // The tooltip changes only when the hovered point does, with -1 standing for none, so moving
    // within one point does not show it again.
    if (p.value_or(-1) == m_hovered) {
        return;
    }
    m_hovered = p.value_or(-1);
    if (p) {
        QToolTip::showText(event->globalPosition().toPoint(), PointText(*p), this);
    } else {
        QToolTip::hideText();
    }
}

void GraphCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    if (const std::optional<int> p = PointAt(event->position())) {
        // The signal carries the entry index position stored for the point, not the point's own
        // index.
        emit pointActivated(m_plot->entries[std::size_t(*p)]);
    }
}
