/*
 * Holds one skin picture chosen by kind and paints it as a window background, as a top-left crop
 * when it covers the area and as repeated tiles otherwise. PaintFrame does not use the picture and
 * draws two-pixel bevels from the skin's border colours.
 */
#include "controls/SkinBackground.h"

#include "skin/Skin.h"
#include "skin/SkinPicture.h"

#include <QPainter>

SkinBackground::SkinBackground(int kind) : m_kind(kind)
{
    // Unknown kinds give an empty name and skip loading, leaving the picture null so Paint draws
    // nothing.
    const QString name = PictureName(kind);
    if (name.isEmpty()) {
        return;
    }
    // The file is the picture name with ".qls" appended; an image that fails to load also leaves
    // the picture null.
    const QImage image = SkinPicture::Load(name + QStringLiteral(".qls"));
    if (!image.isNull()) {
        m_picture = QPixmap::fromImage(image);
    }
}

QString SkinBackground::PictureName(int kind)
{
    switch (kind) {
    case kBackAll:
        return QStringLiteral("back_all");
    case kBackLarge:
        return QStringLiteral("back_large");
    case kBackMain:
        return QStringLiteral("back_main");
    default:
        return QString();
    }
}

void SkinBackground::Paint(QPainter& painter, const QRect& area) const
{
    if (m_picture.isNull()) {
        return;
    }
    // Sizes in window pixels: a high-density picture holds more pixels for the same area.
    const QSize size = Size();
    if (size.width() >= area.width() && size.height() >= area.height()) {
        // The source rectangle is scaled by the pixel ratio: a 2x picture painting a 300 by 200
        // area reads 600 by 400 of its own pixels.
        const qreal ratio = m_picture.devicePixelRatio();
        painter.drawPixmap(QRectF(area.topLeft(), area.size()), m_picture,
                           QRectF(QPointF(0, 0), QSizeF(area.size()) * ratio));
        return;
    }
    // Tiles step by the picture's window-pixel size from the area's top left; the last row and
    // column may extend past the area's edge.
    for (int y = area.top(); y <= area.bottom(); y += size.height()) {
        for (int x = area.left(); x <= area.right(); x += size.width()) {
            painter.drawPixmap(x, y, m_picture);
        }
    }
}

void SkinBackground::PaintFrame(QPainter& painter, const QRect& rect, bool pushed)
{
    const QColor highlight = Skin::Colour(SkinColour::BorderHighlight);
    const QColor light = Skin::Colour(SkinColour::BorderLight);
    const QColor shadow = Skin::Colour(SkinColour::BorderShadow);
    const QColor dark = Skin::Colour(SkinColour::BorderDarkShadow);
    const QColor outerTopLeft = pushed ? shadow : highlight;
    const QColor innerTopLeft = pushed ? dark : light;
    const QColor outerBottomRight = pushed ? highlight : dark;
    const QColor innerBottomRight = pushed ? light : shadow;

    // Saving and restoring keeps the caller's pen and render hints; antialiasing is off so
    // one-pixel lines land on whole pixels.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    painter.setPen(outerTopLeft);
    // The top and left lines stop short of the far corners, so the bottom and right lines, drawn
    // afterwards, own those corners.
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(innerTopLeft);
    painter.drawLine(l + 1, t + 1, r - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);
    painter.setPen(outerBottomRight);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
    painter.setPen(innerBottomRight);
    painter.drawLine(l + 1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, t + 1, r - 1, b - 1);
    painter.restore();
}
