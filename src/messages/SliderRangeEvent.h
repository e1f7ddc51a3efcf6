#pragma once

// The "QLSNotifySLC" notification of a range slider, posted to its parent window: the
// selection's smaller end in the low byte and its larger end in the high byte of the first
// parameter, the slider's control id in the second.

#include <QEvent>

class SliderRangeEvent : public QEvent
{
public:
    SliderRangeEvent(int low, int high, int controlId)
        : QEvent(Type()), m_low(low), m_high(high), m_controlId(controlId)
    {
    }

    // One event type for the name "QLSNotifySLC", registered on first use.
    static QEvent::Type Type()
    {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    int Low() const { return m_low; }
    int High() const { return m_high; }
    int ControlId() const { return m_controlId; }
    int WParam() const { return (m_low & 0xFF) | ((m_high & 0xFF) << 8); }
    int LParam() const { return m_controlId; }

private:
    int m_low;
    int m_high;
    int m_controlId;
};
