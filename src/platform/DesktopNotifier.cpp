/*
 * Sends notifications to the freedesktop notification service on the session bus and routes its
 * ActionInvoked signal back to a click handler. The single instance keeps three things: the
 * handler of the latest notification, the id the server gave it, and whether the signal is
 * connected yet. That id goes back as the replaces id on the next Notify call, and only a click on
 * it reaches the handler. With the seam on, notifications are recorded instead of sent.
 */
#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace quilla::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

struct Seam
{
    bool enabled = false;
    std::vector<DesktopNotifier::Sent> sent;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

} // namespace

DesktopNotifier& DesktopNotifier::Instance()
{
    // Created on first use and never deleted, so it outlives the end of the program's static
    // objects.
    static DesktopNotifier* notifier = new DesktopNotifier;
    return *notifier;
}

DesktopNotifier::DesktopNotifier() = default;

bool DesktopNotifier::Notify(const QString& summary, const QString& body,
                             std::function<void()> onClick)
{
    // Replaced before any check, so even a notification that fails to go out drops the previous
    // handler.
    m_onClick = std::move(onClick);
    if (TheSeam().enabled) {
        TheSeam().sent.push_back({summary, body});
        return true;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(kService).value()) {
        return false;
    }
    // Connected at most once; a failed connect is tried again with the next notification.
    if (!m_connected) {
        m_connected = bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                                  SLOT(OnActionInvoked(uint, QString)));
    }
    // The body is plain text. A server that reads markup in bodies says so ("body-markup");
    // to it "<" and "&" are escaped, to any other one they go as they are, or the user would
    // read "&lt;" and "&amp;".
    const QDBusReply<QStringList> capabilities =
        bus.call(QDBusMessage::createMethodCall(kService, kPath, kService,
                                                QStringLiteral("GetCapabilities")),
                 QDBus::Block, 2000);
    // The capability query waits at most 2000 ms; if it fails, the body is sent unescaped.
    const bool markup =
        capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The arguments follow the Notify method's order: application name, replaces id, icon,
    // summary, body, actions as key/label pairs, hints, and expiry in milliseconds (10 seconds).
    call << QStringLiteral("Quilla") << m_lastId << QStringLiteral("appointment-soon") << summary
         << (markup ? body.toHtmlEscaped() : body)
         << QStringList{QStringLiteral("default"), QStringLiteral("Show")} << QVariantMap()
         << 10000;
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        return false;
    }
    // Remembered so that OnActionInvoked matches only this notification and the next call replaces
    // it.
    m_lastId = reply.value();
    return true;
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action)
{
    // Only the default action of the latest notification runs the handler; other ids and actions
    // are ignored.
    if (id == m_lastId && action == QLatin1String("default") && m_onClick) {
        m_onClick();
    }
}

void DesktopNotifier::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool DesktopNotifier::SeamEnabled()
{
    return TheSeam().enabled;
}

const std::vector<DesktopNotifier::Sent>& DesktopNotifier::SentNotifications()
{
    return TheSeam().sent;
}

void DesktopNotifier::ClickLast()
{
    // Runs the stored handler directly, whether or not the seam is on.
    if (Instance().m_onClick) {
        Instance().m_onClick();
    }
}

void DesktopNotifier::ClearSeam()
{
    TheSeam().sent.clear();
}

} // namespace quilla::platform
