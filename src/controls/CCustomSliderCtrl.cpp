/*
 * Makes a QSlider select a range with Shift, and draws the groove, range, ticks and handle itself.
 * Each input handler runs the base handler inside WithInput, which marks the change as the user's
 * and records Shift; sliderChange then sees the resulting value change and, only inside such
 * input, either clears the selection or stretches it from an anchor. The anchor is the value
 * before the first Shift move and stays until ClearSelection, so later Shift moves keep measuring
 * from it.
 */
#include "controls/CCustomSliderCtrl.h"

#include "controls/ControlId.h"
#include "messages/SliderRangeEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

CCustomSliderCtrl::CCustomSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // Seeds the previous value, so a first Shift move anchors at the starting value.
    m_lastValue = value();
}

void CCustomSliderCtrl::SetSelection(int low, int high)
{
    // Ends are put in order: SetSelection(8, 3) stores 3 to 8. The anchor is left as it is.
    m_selStart = qMin(low, high);
    m_selEnd = qMax(low, high);
    update();
}

void CCustomSliderCtrl::ClearSelection()
{
    m_selStart = -1;
    m_selEnd = -1;
    m_anchor = -1;
    update();
}

template <class Handler> void CCustomSliderCtrl::WithInput(bool shift, Handler handler)
{
    // Saves and restores the outer flag, so input handled inside another input leaves the outer
    // one still marked as user input.
    const bool outer = m_inInput;
    m_inInput = true;
    m_shift = shift;
    handler();
    m_inInput = outer;
}

void CCustomSliderCtrl::keyPressEvent(QKeyEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::keyPressEvent(event); });
}

void CCustomSliderCtrl::keyReleaseEvent(QKeyEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::keyReleaseEvent(event); });
}

void CCustomSliderCtrl::mousePressEvent(QMouseEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::mousePressEvent(event); });
}

void CCustomSliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::mouseMoveEvent(event); });
}

void CCustomSliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::mouseReleaseEvent(event); });
}

void CCustomSliderCtrl::wheelEvent(QWheelEvent* event)
{
    WithInput(event->modifiers() & Qt::ShiftModifier, [&] { QSlider::wheelEvent(event); });
}

void CCustomSliderCtrl::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change != SliderValueChange) {
        return;
    }
    const int previous = m_lastValue;
    // Updated on every value change, including program ones, so the anchor taken later is the
    // value the thumb really left.
    m_lastValue = value();
    // Values set by the program leave the selection alone; only the user selects.
    if (!m_inInput) {
        return;
    }
    const int id = ControlId::Of(this);
    // Without Shift the selection goes; the signal fires only if there was one.
    if (!m_shift) {
        const bool had = HasSelection();
        ClearSelection();
        if (had) {
            emit selectionCleared(id);
        }
        return;
    }
    // With the thumb at 10, Shift+Right anchors at 10 and selects 10 to 11; moving on to 7 selects
    // 7 to 10.
    if (m_anchor < 0) {
        m_anchor = previous;
    }
    const int low = qMin(m_anchor, value());
    const int high = qMax(m_anchor, value());
    // A move that leaves the range as it was tells nobody.
    if (low == m_selStart && high == m_selEnd) {
        return;
    }
    m_selStart = low;
    m_selEnd = high;
    update();
    emit rangeSelected(low, high, id);
    if (parentWidget() != nullptr) {
        // Besides the signal, a posted event reaches the parent later through its event loop.
        QCoreApplication::postEvent(parentWidget(), new SliderRangeEvent(low, high, id));
    }
}

void CCustomSliderCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The track length the handle moves over; centreOf adds half the handle's width to get the
    // handle's centre x for a value.
    const int span = width() - handle.width();
    auto centreOf = [&](int v) {
        return handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, option.upsideDown);
    };

    // A sunken channel through the handle's middle; the selected range lies in it.
    const int middle = handle.center().y();
    const QRect channel(handle.width() / 2 - 2, middle - 3, span + 4, 6);
    painter.fillRect(channel, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(channel.topLeft(), channel.topRight());
    painter.drawLine(channel.topLeft(), channel.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(channel.bottomLeft(), channel.bottomRight());
    painter.drawLine(channel.topRight(), channel.bottomRight());
    if (HasSelection()) {
        const int left = centreOf(m_selStart);
        const int right = centreOf(m_selEnd);
        // At least one pixel wide, so a range whose ends are equal still shows.
        painter.fillRect(QRect(left, channel.top() + 1, qMax(1, right - left + 1), 4),
                         palette().color(QPalette::Highlight));
    }

    // Ticks below; the ends of the selection get longer ones in the selection's colour.
    if (tickPosition() != NoTicks && tickInterval() > 0) {
        painter.setPen(palette().color(QPalette::WindowText));
        // Ticks start at minimum and step by the interval, and are drawn below the handle.
        for (int v = minimum(); v <= maximum(); v += tickInterval()) {
            const int x = centreOf(v);
            painter.drawLine(x, handle.bottom() + 2, x, handle.bottom() + 3);
        }
    }
    if (HasSelection()) {
        painter.fillRect(QRect(centreOf(m_selStart) - 1, handle.bottom() + 1, 2, 5),
                         palette().color(QPalette::Highlight));
        painter.fillRect(QRect(centreOf(m_selEnd) - 1, handle.bottom() + 1, 2, 5),
                         palette().color(QPalette::Highlight));
    }

    // Only the handle is left to the style, drawn over the groove painted above.
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
