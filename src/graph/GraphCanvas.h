#pragma once

// The graph component of the graph page: draws a GraphPlot with QCustomPlot (line, bar and
// point series in their colours and widths, the point labels along the bottom, the texts on
// the background colour, the value axis with its grid, a legend) and gives the same drawing
// to the screen, to an 800 by 600 PNG, to a printer page and to the clipboard.
//
// Hovering a point shows its entry's date and value; a double click on a point asks for that
// entry (pointActivated). The last drawing stays until the next one replaces it whole.

#include "graph/GraphPlot.h"

#include <optional>
#include <qcustomplot.h>

class QPrinter;

class GraphCanvas : public QCustomPlot
{
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 800;
    static constexpr int kPictureHeight = 600;

    explicit GraphCanvas(QWidget* parent = nullptr);

    // Replaces the drawing with this plot.
    void Draw(const GraphPlot& plot);
    // Forgets the drawing (no diary open).
    void Clear();
    const std::optional<GraphPlot>& Drawn() const { return m_plot; }

    // The drawing as an 800 by 600 PNG file (300 dots per inch); false when it was not written.
    bool SavePicture(const QString& path);
    // Draws the graph on one page of the printer, inside the printable area shrunk by 0.8 inch
    // on each side. The caller has begun the document.
    bool PrintOn(QPrinter& printer);
    // Puts the drawing on the clipboard as a picture.
    void CopyToClipboard();

    // The point under a place of the widget: its index among the plotted points, if a series
    // value of that point lies within a few pixels.
    std::optional<int> PointAt(const QPointF& place) const;
    // The hover text of point p: its date and time and each series' value.
    QString PointText(int p) const;
    // Where point p of series n is drawn, in widget coordinates.
    QPointF PlaceOf(int p, int n) const;

signals:
    // A double click on a point: the entry's index position in the diary.
    void pointActivated(int entryIndex);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildSeries(const GraphPlot& plot);
    void BuildAxes(const GraphPlot& plot);

    std::optional<GraphPlot> m_plot;
    class AnnotationLayer* m_notes = nullptr;
    std::vector<QCPAbstractPlottable*> m_plottables;
    int m_hovered = -1;
};
