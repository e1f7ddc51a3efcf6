/*
 * Draws the small pictures for the scratch pad's buttons and lays them over skinned buttons. Icon
 * paints one 16-by-16 picture for a button id in a given ink. Decorate installs an event filter on
 * a button. At each paint, the filter lets the button paint itself first, then asks Icon for the
 * picture in the colour of the button's caption, so the picture follows the palette and the
 * enabled state.
 */
#include "toolwindows/PadIcons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon PadIcons::Icon(int buttonId, const QColor& ink)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2));
    // The second sheet is filled so it hides the lines beneath it, in a shade opposite to the ink:
    // light ink (lightness above 128) gets dark grey, and dark ink gets white.
    const QColor sheet(ink.lightness() > 128 ? QColor(40, 40, 40) : QColor(Qt::white));
    switch (buttonId) {
    case 2049: // cut: scissors
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 2));
        p.drawLine(QPointF(11, 10), QPointF(5, 2));
        break;
    case 2084: // paste: a clipboard with a sheet
        p.drawRect(QRectF(2.5, 3.5, 9, 11));
        p.fillRect(QRectF(5, 2, 4, 3), ink);
        p.setBrush(sheet);
        p.drawRect(QRectF(7.5, 7.5, 6, 7));
        break;
    case 2101: { // undo: a bent arrow to the left
        QPainterPath bend;
        bend.moveTo(4, 6);
        bend.lineTo(10, 6);
        bend.cubicTo(15, 6, 15, 13, 10, 13);
        bend.lineTo(6, 13);
        p.drawPath(bend);
        p.drawLine(QPointF(4, 6), QPointF(7, 3));
        p.drawLine(QPointF(4, 6), QPointF(7, 9));
        break;
    }
    // Any id not named above gets the copy picture.
    default: // copy: two sheets
        p.drawRect(QRectF(2.5, 2.5, 8, 9));
        p.setBrush(sheet);
        p.drawRect(QRectF(5.5, 5.5, 8, 9));
        break;
    }
    return QIcon(picture);
}

namespace {

// Lets the button paint itself, then draws the picture over it.
class IconPainter : public QObject
{
public:
    IconPainter(QAbstractButton* button, int buttonId) : QObject(button), m_id(buttonId) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While m_painting is set, a paint event that arrives during the button's own painting
        // passes through untouched.
        if (event->type() != QEvent::Paint || m_painting) {
            return false;
        }
        auto* button = static_cast<QAbstractButton*>(watched);
        m_painting = true;
        // The button's own paint code runs first, so the picture lands on top of its skin and
        // caption.
        static_cast<QObject*>(button)->event(event);
        m_painting = false;
        QPainter painter(button);
        const QColor ink = button->palette().color(
            button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const QPixmap picture = PadIcons::Icon(m_id, ink).pixmap(16, 16);
        const QPoint at((button->width() - 16) / 2, (button->height() - 16) / 2);
        painter.drawPixmap(at + (button->isDown() ? QPoint(1, 1) : QPoint()), picture);
        // Returning true stops Qt from delivering this paint event to the button a second time.
        return true;
    }

private:
    int m_id;
    bool m_painting = false;
};

} // namespace

void PadIcons::Decorate(QAbstractButton* button, int buttonId)
{
    // The filter is made a child of the button, so it is deleted along with it.
    button->installEventFilter(new IconPainter(button, buttonId));
}
