#pragma once

// The notification-area icon the main window minimises to when "MinimizeLocation" says so.
// Clicks on the icon come back as the mouse messages of the notification area (a left or
// right button press restores the window). Where the desktop has no notification area, Add
// fails and the caller minimises normally. Tests decide whether a notification area exists.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIconId = 385;
    static constexpr int kMaxTipChars = 63;
    // The mouse messages the icon reports.
    enum MouseMessage {
        kMouseMove = 0x0200,
        kLeftButtonDown = 0x0201,
        kLeftButtonDoubleClick = 0x0203,
        kRightButtonDown = 0x0204,
        kMiddleButtonDown = 0x0207,
    };

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon into the notification area with the tip (cut to 63 characters). False
    // when there is no notification area.
    bool Add(const QIcon& icon, const QString& tip);
    void Remove();
    bool IsShown() const { return m_shown; }
    QString Tip() const { return m_tip; }

    // Whether the desktop has a notification area (or what a test said).
    static bool Available();
    static void SetAvailableForTests(std::optional<bool> available);

    // The message of an activation of the icon.
    static int MessageFor(QSystemTrayIcon::ActivationReason reason);
    // Reports an activation as its mouse message (the icon's own clicks come here too).
    void Report(QSystemTrayIcon::ActivationReason reason);

signals:
    void mouseMessage(int message);

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QString m_tip;
    bool m_shown = false;
};
