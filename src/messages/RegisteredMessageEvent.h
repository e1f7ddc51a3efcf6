#pragma once

// One registered message as it travels: its two numbers and, when it is sent rather than
// posted, the answer its receiver gives back.

#include <QEvent>
#include <QString>
#include <QtGlobal>

class RegisteredMessageEvent : public QEvent
{
public:
    RegisteredMessageEvent(QEvent::Type type, qintptr wParam, qintptr lParam)
        : QEvent(type), m_wParam(wParam), m_lParam(lParam)
    {
    }

    qintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }
    // The message's name, from its type.
    QString Name() const;

    qintptr Result() const { return m_result; }
    void SetResult(qintptr result) { m_result = result; }

private:
    qintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};
