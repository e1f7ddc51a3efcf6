/*
 * Paints a caption strip as a row of evenly stepped colour bands with bold text over them, and
 * lets a strip marked pressable act as a button for the keyboard and for screen readers. A press,
 * whether from a key or from an accessibility action, reaches the strip as a left-button press and
 * release at its centre, so mouse-event handlers treat it like a real click. The first strip
 * constructed installs the accessibility factory for the whole process. The interface it builds
 * reads IsPressable each time it is asked, and the colours follow the palette until valid ones are
 * set.
 */
#include "controls/CCustomTitleBar.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

namespace {

// What a screen reader sees of a strip: a button when it can be pressed, a text otherwise.
class TitleBarAccessible : public QAccessibleWidget
{
public:
    explicit TitleBarAccessible(CCustomTitleBar* strip) : QAccessibleWidget(strip) {}

    QAccessible::Role role() const override
    {
        // Read on every call, so a later SetPressable changes the role reported from then on.
        return Strip()->IsPressable() ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; only when it is empty does the strip's label
        // text name it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Strip()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return Strip()->IsPressable() ? QStringList{pressAction()} : QStringList();
    }

    void doAction(const QString& actionName) override
    {
        // Checked again here, because a tool may invoke an action it saw before the strip became
        // unpressable or disabled; in either case nothing happens.
        if (actionName == pressAction() && Strip()->IsPressable() && Strip()->isEnabled()) {
            Strip()->Press();
        }
    }

private:
    // The cast relies on the factory building this interface only for CCustomTitleBar objects.
    CCustomTitleBar* Strip() const { return static_cast<CCustomTitleBar*>(widget()); }
};

QAccessibleInterface* TitleBarFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("CCustomTitleBar") && object->isWidgetType()) {
        return new TitleBarAccessible(static_cast<CCustomTitleBar*>(object));
    }
    // Returning null leaves the object to the other installed factories or to the default
    // interface.
    return nullptr;
}

} // namespace

CCustomTitleBar::CCustomTitleBar(QWidget* parent) : QLabel(parent)
{
    // A function-local static is initialised once, so the factory is installed on the first
    // construction only and not once per strip.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(TitleBarFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The bands in paintEvent cover the whole rectangle, so no background fill is needed.
    setAutoFillBackground(false);
}

void CCustomTitleBar::SetPressable(bool on)
{
    m_pressable = on;
    // TabFocus lets Tab reach a pressable strip without a click giving it focus; an unpressable
    // strip leaves the tab chain.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void CCustomTitleBar::Press()
{
    const QPointF at(width() / 2.0, height() / 2.0);
    const QPointF global = mapToGlobal(at);
    // Sent synchronously, press before release. The release carries no held buttons, as a real one
    // would.
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(this, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(this, &up);
}

void CCustomTitleBar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only unmodified keys press; Shift+Space and similar combinations go to QLabel.
    if (m_pressable && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CCustomTitleBar::SetCaptionColours(const QColor& active, const QColor& gradient,
                                        const QColor& text)
{
    m_active = active;
    m_gradient = gradient;
    m_text = text;
    update();
}

QColor CCustomTitleBar::ActiveColour() const
{
    // A default QColor is invalid, which marks the colour as not yet set.
    return m_active.isValid() ? m_active : palette().color(QPalette::Active, QPalette::Highlight);
}

QColor CCustomTitleBar::GradientColour() const
{
    if (m_gradient.isValid()) {
        return m_gradient;
    }
    const QColor a = ActiveColour();
    const QColor b = palette().color(QPalette::Active, QPalette::Window);
    // Channel by channel, the average of the highlight and window colours. For example,
    // (0,120,215) and (240,240,240) give (120,180,227).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QColor CCustomTitleBar::TextColour() const
{
    return m_text.isValid() ? m_text : palette().color(QPalette::Active, QPalette::HighlightedText);
}

int CCustomTitleBar::BandCount(const QColor& from, const QColor& to)
{
    const int red = std::abs(to.red() - from.red());
    const int green = std::abs(to.green() - from.green());
    const int blue = std::abs(to.blue() - from.blue());
    // For example, (0,120,215) to (120,180,227) differ by 120, 60 and 12, giving 120 bands. Equal
    // colours give 1 band, never 0.
    return qMax(1, qMax(red, qMax(green, blue)));
}

void CCustomTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor from = ActiveColour();
    const QColor to = GradientColour();
    const int bands = BandCount(from, to);
    const int w = width();
    for (int i = 0; i < bands; ++i) {
        // Band i spans [i*w/n, (i+1)*w/n); its colour steps evenly from the left colour to
        // the right one, so the first band is exactly the one and the last the other.
        const int left = i * w / bands;
        const int right = (i + 1) * w / bands;
        // When there are more bands than pixels, some bands get zero width and are skipped. With
        // w=100 and 120 bands, band 0 spans 0 to 0, so some intermediate colours are never drawn.
        if (right <= left) {
            continue;
        }
        // With a single band this is 1 rather than 0, which avoids dividing by zero. Band i=0 is
        // then just the left colour.
        const int steps = qMax(1, bands - 1);
        // Integer arithmetic. With 120 bands, i=119 gives diff*119/119, so the last band is
        // exactly the right colour.
        const QColor colour(from.red() + (to.red() - from.red()) * i / steps,
                            from.green() + (to.green() - from.green()) * i / steps,
                            from.blue() + (to.blue() - from.blue()) * i / steps);
        painter.fillRect(QRect(left, 0, right - left, height()), colour);
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(TextColour());
    // The text is inset 4 pixels on the left and 2 on the right from the strip's edges.
    painter.drawText(rect().adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_pressable && hasFocus()) {
        QPen pen(TextColour(), 1, Qt::DotLine);
        painter.setPen(pen);
        // The width and height shrink by 2 so the 1-pixel dotted pen stays inside the widget on
        // the right and bottom.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
