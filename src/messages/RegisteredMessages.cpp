/*
 * Turns the sixteen message names into Qt event types, then builds, delivers and reads back their
 * events. TheTable registers one type per name the first time any function here needs it, in the
 * order of Names, and reuses the range slider's own type for kSliderRange. Type and NameOf
 * translate through that table by position in Names. MakeEvent picks the event class by type and
 * Decode undoes the choice, so Post, Send and a receiver's Decode agree on wParam and lParam.
 */
#include "messages/RegisteredMessages.h"

#include "messages/RegisteredMessageEvent.h"
#include "messages/SliderRangeEvent.h"

#include <QCoreApplication>
#include <array>
#include <memory>

namespace {

const QString kSliderRange = QStringLiteral("QLSNotifySLC");

struct Table
{
    std::array<QEvent::Type, RegisteredMessages::kCount> types{};
};

const Table& TheTable()
{
    // A static local is made once, on first use, in whatever order the callers come.
    static const Table table = [] {
        Table made;
        const QStringList& names = RegisteredMessages::Names();
        for (int i = 0; i < RegisteredMessages::kCount; ++i) {
            // kSliderRange takes SliderRangeEvent::Type() instead of a new number, so events the
            // slider builds itself decode under this name.
            made.types[static_cast<std::size_t>(i)] =
                names.at(i) == kSliderRange
                    ? SliderRangeEvent::Type()
                    : static_cast<QEvent::Type>(QEvent::registerEventType());
        }
        return made;
    }();
    return table;
}

} // namespace

const QStringList& RegisteredMessages::Names()
{
    static const QStringList names = {
        QStringLiteral("QLSNotifyIcon"),
        // Registered like the others, but the list control delivers it as its Qt signal
        // CCustomListCtrl::spinStepped (row, new value); nothing posts it.
        QStringLiteral("QLSNotifySpin"),
        QStringLiteral("QLSNotifySB"),
        QStringLiteral("QLSNotifyTCSB"),
        kSliderRange,
        QStringLiteral("QLSSetText"),
        QStringLiteral("QLSDrawGraph"),
        QStringLiteral("QLSListTrnsfr"),
        QStringLiteral("QLSInitFonts"),
        QStringLiteral("QLSNavigatorIn"),
        QStringLiteral("QLSNavigatorOut"),
        QStringLiteral("QLSCalculatorIn"),
        QStringLiteral("QLSCalculatorOut"),
        QStringLiteral("QLSNavigatorSel"),
        QStringLiteral("QLSScratchPadIn"),
        QStringLiteral("QLSScratchPadOut"),
    };
    return names;
}

void RegisteredMessages::RegisterAll()
{
    TheTable();
}

QEvent::Type RegisteredMessages::Type(const QString& name)
{
    // indexOf gives -1 for a name that is not in the list, and that maps to QEvent::None.
    const qsizetype index = Names().indexOf(name);
    if (index < 0) {
        return QEvent::None;
    }
    return TheTable().types[static_cast<std::size_t>(index)];
}

QString RegisteredMessages::NameOf(QEvent::Type type)
{
    const Table& table = TheTable();
    // A linear search over the table; a type that no name was given yields an empty string.
    for (int i = 0; i < kCount; ++i) {
        if (table.types[static_cast<std::size_t>(i)] == type) {
            return Names().at(i);
        }
    }
    return QString();
}

QEvent* RegisteredMessages::MakeEvent(QEvent::Type type, qintptr wParam, qintptr lParam)
{
    if (type == SliderRangeEvent::Type()) {
        // The selection's start in the low byte, its end in the high byte; the control's id.
        return new SliderRangeEvent(static_cast<int>(wParam & 0xFF),
                                    static_cast<int>((wParam >> 8) & 0xFF),
                                    static_cast<int>(lParam));
    }
    return new RegisteredMessageEvent(type, wParam, lParam);
}

bool RegisteredMessages::Post(QObject* receiver, const QString& name, qintptr wParam,
                              qintptr lParam)
{
    const QEvent::Type type = Type(name);
    if (receiver == nullptr || type == QEvent::None) {
        return false;
    }
    // postEvent takes ownership of the event and deletes it after delivery, so nothing is kept
    // here.
    QCoreApplication::postEvent(receiver, MakeEvent(type, wParam, lParam));
    return true;
}

qintptr RegisteredMessages::Send(QObject* receiver, const QString& name, qintptr wParam,
                                 qintptr lParam)
{
    const QEvent::Type type = Type(name);
    if (receiver == nullptr || type == QEvent::None) {
        return 0;
    }
    // sendEvent does not take ownership, so the event lives in a unique_ptr until the receiver has
    // answered.
    std::unique_ptr<QEvent> event(MakeEvent(type, wParam, lParam));
    QCoreApplication::sendEvent(receiver, event.get());
    // Only a RegisteredMessageEvent carries a result; a SliderRangeEvent sent this way returns 0.
    if (const auto* message = dynamic_cast<const RegisteredMessageEvent*>(event.get())) {
        return message->Result();
    }
    return 0;
}

std::optional<RegisteredMessages::Message> RegisteredMessages::Decode(const QEvent* event)
{
    if (event == nullptr) {
        return std::nullopt;
    }
    const QString name = NameOf(event->type());
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // SliderRangeEvent derives from QEvent, not from RegisteredMessageEvent, so it is tried on its
    // own. Its WParam packs Low and High back into bytes, so 5 and 10 give 0x0A05.
    if (const auto* slider = dynamic_cast<const SliderRangeEvent*>(event)) {
        return Message{name, slider->WParam(), slider->LParam()};
    }
    if (const auto* message = dynamic_cast<const RegisteredMessageEvent*>(event)) {
        return Message{name, message->WParam(), message->LParam()};
    }
    // An event of a registered type but of another class still decodes, with both numbers 0.
    return Message{name, 0, 0};
}
