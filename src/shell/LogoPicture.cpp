/*
 * Draws the program's logo pictures in code with QPainter instead of loading them from files.
 * Banner paints a vertical blue gradient band, a quill and two lines of text at whatever size it
 * is asked for. ProgramIcon paints the same quill on rounded gradient squares at three fixed
 * sizes. Both use the shared colours and the Quill helper, which draws on a fixed 24 by 60 grid
 * scaled into any box, so every proportion follows the box it is given.
 */
#include "shell/LogoPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The colours of the default skin's header band and its soft text.
const QColor kDeep(0x2C, 0x55, 0x84);
const QColor kLight(0x3B, 0x6A, 0x9D);
const QColor kInk(0xFF, 0xFF, 0xFF);
const QColor kSoft(0xBF, 0xD3, 0xEA);

// The pixel size is rounded and kept at 1 or more, so a very small banner still gets a valid font:
// for example, h = 2 gives 0.8, which becomes 1. Hinting is turned off so the glyphs scale in
// proportion instead of snapping to the pixel grid at each size.
QFont LogoFont(qreal pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A quill feather drawn into box, on a 24 by 60 grid.
void Quill(QPainter& p, const QRectF& box, const QColor& colour, qreal penWidth)
{
    p.save();
    p.translate(box.topLeft());
    // Maps the 24 by 60 grid onto the box. A 32 by 80 box scales both axes by 1.333. A 32-pixel
    // icon's box of 11.52 by 26.88 scales them by 0.48 and 0.448, which stretches the feather
    // slightly.
    p.scale(box.width() / 24.0, box.height() / 60.0);
    QPainterPath vane;
    vane.moveTo(6, 58);
    vane.cubicTo(4, 40, 8, 14, 21, 2);
    vane.cubicTo(23, 16, 20, 40, 8, 52);
    vane.closeSubpath();
    QColor fill = colour;
    // With alpha 80 out of 255, the vane is a translucent tint of the stroke colour.
    fill.setAlpha(80);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(vane);
    QPainterPath shaft;
    shaft.moveTo(5, 59);
    shaft.cubicTo(8, 40, 12, 20, 21, 2);
    // The pen width is given in grid units, so it is divided by the vertical scale to come out at
    // about penWidth pixels. For a box 80 tall and penWidth 2.5, the pen is 1.875 units, which the
    // 80/60 scale turns back into 2.5.
    p.setPen(QPen(colour, penWidth * 60.0 / box.height(), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    // Six barbs sit along the shaft from 25% to 80% of its length (0.25 + 5 × 0.11). Each one runs
    // 0.4 units shorter across than the one before, from 5.5 down to 3.5, and all rise by 3.5.
    for (int i = 0; i < 6; ++i) {
        const QPointF on = shaft.pointAtPercent(0.25 + i * 0.11);
        p.drawLine(on, on + QPointF(5.5 - i * 0.4, -3.5));
    }
    // Undoes the translate, scale, pen and brush, so the caller's painter state is as it was
    // before.
    p.restore();
}

} // namespace

QPixmap LogoPicture::Banner(const QSize& size, qreal devicePixelRatio)
{
    // The pixmap holds device pixels, but painting uses device-independent units. For a 400 by 100
    // size at ratio 2, it is 800 by 200 pixels painted as 400 by 100. It is never filled, because
    // the gradient covers every pixel.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient band(0, 0, 0, area.height());
    band.setColorAt(0, kLight);
    band.setColorAt(1, kDeep);
    p.fillRect(area, band);
    // A faint line along the foot, as under the skins' header.
    p.fillRect(QRectF(0, area.height() - 1, area.width(), 1), kDeep.darker(125));

    const qreal h = area.height();
    // For h = 100 the quill sits at (30, 10), 32 wide and 80 tall, with a pen of max(1, 2.5) =
    // 2.5.
    const QRectF quill(h * 0.30, h * 0.10, h * 0.32, h * 0.80);
    Quill(p, quill, kInk, qMax(1.0, h / 40.0));

    const QFont name = LogoFont(h * 0.40, true);
    const QFont rest = LogoFont(h * 0.40, false);
    const QFont small = LogoFont(h * 0.20, false);
    // The text begins 0.22h after the quill's right edge: 62 + 22 = 84 for h = 100, with the
    // baseline at 60.
    const qreal left = quill.right() + h * 0.22;
    const qreal baseline = h * 0.60;
    p.setFont(name);
    p.setPen(kInk);
    p.drawText(QPointF(left, baseline), QStringLiteral("Quilla"));
    // The advance includes the trailing space, so the second word starts one space after the bold
    // name.
    const qreal nameWidth = QFontMetricsF(name).horizontalAdvance(QStringLiteral("Quilla "));
    p.setFont(rest);
    p.setPen(kSoft);
    p.drawText(QPointF(left + nameWidth, baseline), QStringLiteral("Suite"));

    p.setFont(small);
    // The foot line starts 0.08h below the baseline and stops 0.3h short of the right edge. At 400
    // by 100 it is 286 wide (400 − 84 − 30) and 28 tall.
    const QRectF foot(left, baseline + h * 0.08, area.width() - left - h * 0.3, h * 0.28);
    p.drawText(foot, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("your days, kept safe"));
    // Uses the same rectangle, aligned right, so both small texts share one line at opposite ends.
    p.drawText(foot, Qt::AlignRight | Qt::AlignTop, QStringLiteral("v3.10"));
    return pixmap;
}

QIcon LogoPicture::ProgramIcon()
{
    QIcon icon;
    // Desktops scale the nearest size for the others.
    for (const int side : {16, 32, 64}) {
        QPixmap pixmap(side, side);
        // Filling with transparency keeps the corners outside the rounded square clear.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient band(0, 0, 0, side);
        band.setColorAt(0, kLight);
        band.setColorAt(1, kDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        // The corner radius is 18% of the side, for example 5.76 on a 32-pixel icon.
        p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
        Quill(p, QRectF(side * 0.30, side * 0.08, side * 0.36, side * 0.84), kInk,
              qMax(1.0, side / 24.0));
        // Ends this iteration's painter so all painting on the pixmap is finished before it is
        // added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
