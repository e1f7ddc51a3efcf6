/*
 * Gives the program's icon at the requested size: the application's window icon when one is set,
 * else a mark painted on a transparent pixmap. The drawing uses a 32-by-32 space scaled to the
 * size, so a size of 64 doubles every coordinate and pen width.
 */
#include "shell/dialogs/ProgramIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

QPixmap ProgramIcon::Pixmap(int size)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) {
        return icon.pixmap(size, size);
    }
    QPixmap pixmap(size, size);
    // The transparent fill keeps the corners outside the rounded tile clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // Rounded tile.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1.2));
    p.setBrush(QColor(0x3C, 0x6E, 0xA8));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // Open book.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 0.8));
    p.setBrush(QColor(0xFA, 0xF6, 0xE8));
    // The two pages mirror each other around x = 16: the left one reaches out to 4.5 and the right
    // one to 27.5, each 11.5 away from the centre line.
    QPainterPath left;
    left.moveTo(16, 12);
    left.cubicTo(12, 9.5, 8, 9.5, 4.5, 11);
    left.lineTo(4.5, 25);
    left.cubicTo(8, 23.5, 12, 23.5, 16, 26);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(16, 12);
    right.cubicTo(20, 9.5, 24, 9.5, 27.5, 11);
    right.lineTo(27.5, 25);
    right.cubicTo(24, 23.5, 20, 23.5, 16, 26);
    right.closeSubpath();
    // The drawing order sets the layering: tile first, then the pages, then the quill on top.
    p.drawPath(left);
    p.drawPath(right);
    // Quill.
    QPainterPath quill;
    quill.moveTo(13, 22);
    quill.cubicTo(16, 14, 22, 6, 29, 3);
    // The second curve returns to the starting point, which closes the quill's outline.
    quill.cubicTo(26, 9, 21, 15, 13, 22);
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x1E), 0.8));
    p.setBrush(QColor(0xF2, 0xB1, 0x3C));
    p.drawPath(quill);
    return pixmap;
}
