/*
 * Draws a QLabel either as a label, optionally filled with a set colour first, or as a group
 * frame: an etched rectangle in the skin's border colours, broken where the title is drawn.
 */
#include "controls/CCustomStatic.h"

#include "skin/Skin.h"

#include <QPainter>

CCustomStatic::CCustomStatic(QWidget* parent, Kind kind) : QLabel(parent), m_kind(kind)
{
    // No automatic fill, so the parent window's picture shows through.
    setAutoFillBackground(false);
}

CCustomStatic::CCustomStatic(const QString& text, QWidget* parent, Kind kind)
    : QLabel(text, parent), m_kind(kind)
{
    setAutoFillBackground(false);
}

void CCustomStatic::SetBackgroundColour(const QColor& colour)
{
    m_background = colour;
    update();
}

void CCustomStatic::paintEvent(QPaintEvent* event)
{
    if (m_kind == Kind::Label) {
        if (m_background.isValid()) {
            QPainter painter(this);
            painter.fillRect(rect(), m_background);
        }
        QLabel::paintEvent(event);
        return;
    }

    // Group frame: an etched rectangle whose top line runs through the middle of the title,
    // broken where the title stands.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Half the text height, so the frame's top line passes through the title's middle.
    const int top = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, top, -1, -1);
    const QString title = text();
    const int titleLeft = 8;
    // Four pixels of room around the title; an empty title draws an unbroken top line.
    const int titleWidth = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 4;

    const QColor shadow = Skin::Colour(SkinColour::BorderShadow);
    const QColor highlight = Skin::Colour(SkinColour::BorderHighlight);
    // Shadow first, then highlight one pixel right and down, giving the etched look.
    for (const int pass : {0, 1}) {
        painter.setPen(pass == 0 ? shadow : highlight);
        const QRect r = frame.adjusted(pass, pass, pass - 1, pass - 1);
        if (titleWidth > 0) {
            // A 40-pixel title gives a width of 44 and leaves the top line open from x 6 to 52 of
            // the frame.
            painter.drawLine(r.left(), r.top(), r.left() + titleLeft - 2, r.top());
            painter.drawLine(r.left() + titleLeft + titleWidth, r.top(), r.right(), r.top());
        } else {
            painter.drawLine(r.topLeft(), r.topRight());
        }
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    if (titleWidth > 0) {
        // A disabled frame draws its title in the disabled text colour.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(QRect(titleLeft, 0, titleWidth, metrics.height()), Qt::AlignCenter, title);
    }
}
