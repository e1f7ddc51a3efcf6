#pragma once

// The sixteen named notifications the program's windows send each other ("QLSNotifyIcon" to
// "QLSScratchPadOut"). Each name becomes a Qt event type of its own, registered once per
// process in a fixed order; a message carries two numbers, wParam and lParam, whose meaning
// each name defines. "QLSNotifySLC" is the range slider's own SliderRangeEvent, so that the
// slider and its pages agree on one type.
//
//     RegisteredMessages::Post(mainWindow, "QLSSetText");
//     ...
//     void CQuillaDlg::customEvent(QEvent* e) {
//         if (const auto m = RegisteredMessages::Decode(e)) { ... m->name, m->wParam ... }
//     }

#include <QEvent>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class QObject;

class RegisteredMessages
{
public:
    static constexpr int kCount = 16;

    struct Message
    {
        QString name;
        qintptr wParam = 0;
        qintptr lParam = 0;
    };

    // The names in the order they are registered.
    static const QStringList& Names();
    // Registers every name, in the order of Names(). Runs once per process; later calls, and
    // the first use of any other function here, find the types already made.
    static void RegisterAll();

    // The event type of a name; QEvent::None for a name that is not one of the sixteen.
    static QEvent::Type Type(const QString& name);
    // The name of an event type; empty for any other type.
    static QString NameOf(QEvent::Type type);

    // Queues the message for the receiver's next turn of the event loop. False for an unknown
    // name or no receiver.
    static bool Post(QObject* receiver, const QString& name, qintptr wParam = 0,
                     qintptr lParam = 0);
    // Delivers the message at once and gives the receiver's answer (0 unless it set one, and
    // for an unknown name or no receiver).
    static qintptr Send(QObject* receiver, const QString& name, qintptr wParam = 0,
                        qintptr lParam = 0);

    // The name and numbers of a registered message; nothing for any other event.
    static std::optional<Message> Decode(const QEvent* event);

private:
    static QEvent* MakeEvent(QEvent::Type type, qintptr wParam, qintptr lParam);
};
