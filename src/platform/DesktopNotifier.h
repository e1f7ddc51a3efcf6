#pragma once

// Desktop notifications through the freedesktop service (org.freedesktop.Notifications on the
// session bus): a short text beside whatever program the user is working in. Clicking one
// calls the handler given with it. Without a session bus or a notification service nothing
// is shown and nothing fails. Tests switch the seam on and read what would have been sent.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace quilla::platform {

class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    struct Sent
    {
        QString summary;
        QString body;
    };

    static DesktopNotifier& Instance();

    // Sends a notification; `onClick` runs on the user-interface thread when the user clicks
    // it (the default action). False when no service took it.
    bool Notify(const QString& summary, const QString& body, std::function<void()> onClick = {});

    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const std::vector<Sent>& SentNotifications();
    // Acts as if the user clicked the last notification sent through the seam.
    static void ClickLast();
    static void ClearSeam();

private slots:
    void OnActionInvoked(uint id, const QString& action);

private:
    DesktopNotifier();
    std::function<void()> m_onClick;
    uint m_lastId = 0;
    bool m_connected = false;
};

} // namespace quilla::platform
