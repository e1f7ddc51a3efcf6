/*
 * Draws small two-tone icons by name. Draw maps the target rectangle onto a 24 by 24 grid, sets
 * one ink pen and hands the painter to a private helper for that name. Each helper fills its
 * shapes with the fill or accent colour while the ink pen outlines them. Helpers change the pen,
 * brush, font and transform freely, because Draw saves the painter state before the dispatch and
 * restores it afterwards.
 */
#include "shell/skingen/GlyphPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

void Book(QPainter& p, const GlyphColours& c)
{
    p.setBrush(c.fill);
    // The cover is in fill, and the spine band and ribbon are in accent. The title label is
    // outlined only, because the brush is cleared just before it.
    p.drawRoundedRect(QRectF(5, 2.5, 14.5, 17.5), 1.8, 1.8);
    // Spine band.
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(5, 2.5, 3.6, 17.5), 1.4, 1.4);
    // Title label on the cover.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(11, 6, 6, 4), 0.8, 0.8);
    // Ribbon marker below the pages.
    QPainterPath ribbon;
    // The ribbon path is left open. Filling joins its two top ends, but only the sides and the
    // notched tail get an ink edge.
    ribbon.moveTo(13.2, 19.5);
    ribbon.lineTo(13.2, 23);
    ribbon.lineTo(14.5, 21.8);
    ribbon.lineTo(15.8, 23);
    ribbon.lineTo(15.8, 19.5);
    p.setBrush(c.accent);
    p.drawPath(ribbon);
}

void Bell(QPainter& p, const GlyphColours& c)
{
    QPainterPath bell;
    // The body closes straight across its mouth at y 17.5. The rim line just below it reaches past
    // both sides, and two accent dots form the clapper underneath and the knob on top.
    bell.moveTo(5, 17.5);
    bell.cubicTo(6.5, 15.5, 6.5, 13, 6.5, 11);
    bell.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
    bell.cubicTo(15, 4.5, 17.5, 7, 17.5, 11);
    bell.cubicTo(17.5, 13, 17.5, 15.5, 19, 17.5);
    bell.closeSubpath();
    p.setBrush(c.fill);
    p.drawPath(bell);
    p.drawLine(QPointF(3.8, 17.8), QPointF(20.2, 17.8));
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(12, 20.3), 1.9, 1.9);
    p.drawEllipse(QPointF(12, 3.3), 1.1, 1.1);
}

void Calendar(QPainter& p, const GlyphColours& c)
{
    p.setBrush(c.fill);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 16.5), 2, 2);
    QPainterPath header;
    // Uniting a rounded rectangle with a plain rectangle over its lower half gives a header
    // rounded only at the top. simplified() merges the two into one outline, so no seam between
    // them is stroked.
    header.addRoundedRect(QRectF(3, 4.5, 18, 5), 2, 2);
    header.addRect(QRectF(3, 7, 18, 2.5));
    p.setBrush(c.accent);
    p.drawPath(header.simplified());
    p.drawLine(QPointF(8, 2.5), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 6.5));
    // The date dots take the pen's ink colour. They form two rows of four, centred at x 6.8, 10.3,
    // 13.8 and 17.3 and at y 13 and 17.
    p.setBrush(p.pen().color());
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.drawEllipse(QPointF(6.8 + col * 3.5, 13 + row * 4), 0.7, 0.7);
        }
    }
}

void Contacts(QPainter& p, const GlyphColours& c)
{
    p.setBrush(c.fill);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(8.5, 10), 2.4, 2.4);
    QPainterPath shoulders;
    // A half-dome closed along its base at y 16.8 forms the shoulders under the head disc. The
    // three lines to the right stand for text, and the last one is shorter.
    shoulders.moveTo(4.6, 16.8);
    shoulders.cubicTo(4.8, 13.6, 12.2, 13.6, 12.4, 16.8);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.drawLine(QPointF(14.5, 9), QPointF(19, 9));
    p.drawLine(QPointF(14.5, 12), QPointF(19, 12));
    p.drawLine(QPointF(14.5, 15), QPointF(17.5, 15));
}

void Pot(QPainter& p, const GlyphColours& c)
{
    p.setBrush(c.fill);
    p.drawRoundedRect(QRectF(5, 11.5, 14, 9), 2.5, 2.5);
    p.drawLine(QPointF(2.8, 13.5), QPointF(5, 13.5));
    p.drawLine(QPointF(19, 13.5), QPointF(21.2, 13.5));
    QPainterPath lid;
    lid.moveTo(4, 11.5);
    lid.cubicTo(5.5, 7.8, 18.5, 7.8, 20, 11.5);
    lid.closeSubpath();
    p.setBrush(c.accent);
    p.drawPath(lid);
    p.drawEllipse(QPointF(12, 7.6), 1.1, 1.1);
    p.setBrush(Qt::NoBrush);
    for (const double x : {8.5, 15.5}) {
        QPainterPath steam;
        steam.moveTo(x, 5.8);
        steam.cubicTo(x - 1.2, 4.6, x + 1.2, 3.4, x, 1.8);
        p.drawPath(steam);
    }
}

void Graph(QPainter& p, const GlyphColours& c)
{
    p.setBrush(c.fill);
    const double heights[] = {6, 10, 7.5};
    for (int i = 0; i < 3; ++i) {
        p.drawRect(QRectF(7 + i * 4.5, 20 - heights[i], 3, heights[i]));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3.5, 2.5), QPointF(3.5, 20.5), QPointF(21.5, 20.5)}));
    // The trend line switches the pen to accent but keeps its width and caps. The dot marks the
    // line's last point.
    QPen accent = p.pen();
    accent.setColor(c.accent);
    p.setPen(accent);
    p.drawPolyline(
        QPolygonF({QPointF(5.5, 13.5), QPointF(10, 8.5), QPointF(14, 11), QPointF(19.5, 4.5)}));
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(19.5, 4.5), 1.2, 1.2);
}

void Tools(QPainter& p, const GlyphColours& c)
{
    // Screwdriver, leaning right.
    p.save();
    // Each tool turns about the grid centre: translate there, rotate, then translate back. save()
    // and restore() keep the screwdriver's 45 degrees from adding to the wrench's -45.
    p.translate(12, 12);
    p.rotate(45);
    p.translate(-12, -12);
    p.setBrush(c.fill);
    p.drawRect(QRectF(11.2, 2.5, 1.6, 11));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(9.8, 13.5, 4.4, 8.5), 1.4, 1.4);
    p.restore();
    // Open-ended wrench, leaning left.
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.translate(-12, -12);
    QPainterPath head;
    head.addEllipse(QPointF(12, 5.6), 4.4, 4.4);
    QPainterPath jaw;
    jaw.addRect(QRectF(10.4, 0, 3.2, 5.6));
    QPainterPath handle;
    handle.addRoundedRect(QRectF(10.5, 8, 3, 14), 1.5, 1.5);
    p.setBrush(c.fill);
    // Cutting the jaw rectangle out of the head disc leaves the open end. Uniting the handle then
    // gives one outline with no inner seams.
    p.drawPath(head.subtracted(jaw).united(handle));
    p.restore();
}

void Folder(QPainter& p, const GlyphColours& c)
{
    // The back sheet's path stays open. Its fill closes it from (18.5, 11) to (3, 19), and the
    // accent front drawn next covers that edge.
    QPainterPath back;
    back.moveTo(3, 19);
    back.lineTo(3, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8.5);
    back.lineTo(18.5, 8.5);
    back.lineTo(18.5, 11);
    p.setBrush(c.fill);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(3, 19);
    front.lineTo(6, 11);
    front.lineTo(21.5, 11);
    front.lineTo(18.5, 19);
    front.closeSubpath();
    p.setBrush(c.accent);
    p.drawPath(front);
}

void NewPage(QPainter& p, const GlyphColours& c)
{
    QPainterPath page;
    page.moveTo(4.5, 2.5);
    page.lineTo(13.5, 2.5);
    page.lineTo(18.5, 7.5);
    page.lineTo(18.5, 21);
    page.lineTo(4.5, 21);
    page.closeSubpath();
    p.setBrush(c.fill);
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(13.5, 2.5), QPointF(13.5, 7.5), QPointF(18.5, 7.5)}));
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(16, 17), 4.6, 4.6);
    // The plus sign is stroked in the fill colour, so it reads as a light cut-out on the accent
    // disc.
    QPen plus = p.pen();
    plus.setColor(c.fill);
    p.setPen(plus);
    p.drawLine(QPointF(16, 14.6), QPointF(16, 19.4));
    p.drawLine(QPointF(13.6, 17), QPointF(18.4, 17));
}

void Gear(QPainter& p, const GlyphColours& c)
{
    QPainterPath gear;
    const int teeth = 8;
    // There are thirty-two points, four per tooth, each 11.25 degrees apart. Indices whose
    // remainder by 4 is 0 or 1 sit on the outer radius 9.6; the other two sit on the root radius
    // 7.2. The half-step offset puts points 0 and 1 at -5.625 and +5.625 degrees, so the first
    // tooth is centred on the positive x axis.
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 9.6 : 7.2;
        const QPointF point(12 + r * qCos(angle), 12 + r * qSin(angle));
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.setBrush(c.fill);
    // Subtracting the hole turns the gear into a ring, so whatever lies beneath shows through it.
    // An accent hub is then drawn inside the hole.
    p.drawPath(gear.subtracted(hole));
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(12, 12), 1.4, 1.4);
}

void Letter(QPainter& p, const GlyphColours& c, const QString& letter)
{
    p.setBrush(c.fill);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    // The disc was outlined in ink before this line, so switching the pen to accent colours only
    // the text.
    p.setPen(c.accent);
    p.drawText(QRectF(2.5, 2.5, 19, 19.5), Qt::AlignCenter, letter);
}

void Minimize(QPainter& p, const GlyphColours& c)
{
    // Minimize and Cross widen the pen that Draw set, by 1.4 and 1.5 times, and they draw in
    // accent only.
    QPen pen = p.pen();
    pen.setWidthF(pen.widthF() * 1.4);
    pen.setColor(c.accent);
    p.setPen(pen);
    p.drawLine(QPointF(5, 17.5), QPointF(19, 17.5));
}

void Cross(QPainter& p, const GlyphColours& c)
{
    QPen pen = p.pen();
    pen.setWidthF(pen.widthF() * 1.5);
    pen.setColor(c.accent);
    p.setPen(pen);
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

} // namespace

void GlyphPainter::Draw(QPainter& painter, const QString& name, const QRectF& target,
                        const GlyphColours& colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(target.topLeft());
    // One uniform scale is taken from the width alone. A non-square target therefore still gets a
    // square glyph as wide as the target, anchored at its top left.
    const double scale = target.width() / 24.0;
    painter.scale(scale, scale);
    // Lines stay about 1.6 pixels wide whatever the size, so small icons remain legible.
    QPen pen(colours.ink, qBound(1.2, 1.6 / scale, 2.4), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    // The pen width is in grid units, so 1.6 / scale means 1.6 pixels, bounded to 1.2 to 2.4
    // units. A 13-wide target gives scale 0.54 and 2.95 units, capped to 2.4, which is about 1.3
    // pixels. A 48-wide target gives 0.8 units, raised to 1.2, which is 2.4 pixels.
    painter.setPen(pen);
    // Names must match exactly. Any other name draws nothing, and the painter is still restored.
    if (name == QLatin1String("diary")) {
        Book(painter, colours);
    } else if (name == QLatin1String("reminder")) {
        Bell(painter, colours);
    } else if (name == QLatin1String("planner")) {
        Calendar(painter, colours);
    } else if (name == QLatin1String("contacts")) {
        Contacts(painter, colours);
    } else if (name == QLatin1String("cookbook")) {
        Pot(painter, colours);
    } else if (name == QLatin1String("graph")) {
        Graph(painter, colours);
    } else if (name == QLatin1String("tools")) {
        Tools(painter, colours);
    } else if (name == QLatin1String("open")) {
        Folder(painter, colours);
    } else if (name == QLatin1String("create")) {
        NewPage(painter, colours);
    } else if (name == QLatin1String("options")) {
        Gear(painter, colours);
    } else if (name == QLatin1String("help")) {
        Letter(painter, colours, QStringLiteral("?"));
    } else if (name == QLatin1String("about")) {
        Letter(painter, colours, QStringLiteral("i"));
    } else if (name == QLatin1String("minimize")) {
        Minimize(painter, colours);
    } else if (name == QLatin1String("exit")) {
        Cross(painter, colours);
    }
    painter.restore();
}
