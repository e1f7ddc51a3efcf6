/*
 * A colour swatch button: a click runs the installed chooser, or the standard dialog when none is
 * installed. On a valid choice it stores the colour and emits colourChanged. It paints the colour
 * with a border and a focus mark that stays visible on any colour.
 */
#include "controls/CColorButton.h"

#include "skin/Skin.h"

#include <QColorDialog>
#include <QPainter>

namespace {

CColorButton::Chooser& InstalledChooser()
{
    // One chooser shared by every button, empty until SetChooser installs one.
    static CColorButton::Chooser chooser;
    return chooser;
}

std::optional<QColor> StandardChooser(const QColor& current, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(current, parent);
    // A cancelled dialog returns an invalid colour, which becomes nothing.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

} // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &CColorButton::Choose);
}

void CColorButton::SetChooser(Chooser chooser)
{
    InstalledChooser() = std::move(chooser);
}

void CColorButton::SetColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void CColorButton::Choose()
{
    // When changes are not allowed, a click only repaints.
    if (m_changeAllowed) {
        const Chooser& chooser = InstalledChooser();
        const std::optional<QColor> chosen =
            chooser ? chooser(m_colour, this) : StandardChooser(m_colour, this);
        if (chosen && chosen->isValid()) {
            m_colour = *chosen;
            emit colourChanged(m_colour);
        }
    }
    update();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    painter.setPen(Skin::Colour(SkinColour::BorderDarkShadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        // The focus mark must show on any colour: a dotted line in the colour's opposite.
        const QColor opposite(255 - m_colour.red(), 255 - m_colour.green(), 255 - m_colour.blue());
        painter.setPen(QPen(opposite, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
