/*
 * Wraps one system tray icon and turns its activations into notification-area mouse message
 * numbers, emitted as mouseMessage. A process-wide override set by tests decides availability and
 * keeps the real icon from being made.
 */
#include "shell/TrayIcon.h"

namespace {

std::optional<bool>& AvailabilityOverride()
{
    // One value for the whole process, set by SetAvailableForTests; when empty, Qt is asked.
    static std::optional<bool> available;
    return available;
}

} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available()
{
    if (AvailabilityOverride().has_value()) {
        return *AvailabilityOverride();
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::SetAvailableForTests(std::optional<bool> available)
{
    AvailabilityOverride() = available;
}

bool TrayIcon::Add(const QIcon& icon, const QString& tip)
{
    if (!Available()) {
        return false;
    }
    m_tip = tip.left(kMaxTipChars);
    // A test that pretends to have a notification area gets no real icon.
    if (!AvailabilityOverride().has_value()) {
        // The icon is made and connected once and then reused by later Add calls, so Report is
        // never connected twice.
        if (m_icon == nullptr) {
            m_icon = std::make_unique<QSystemTrayIcon>();
            connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::Report);
        }
        m_icon->setIcon(icon);
        m_icon->setToolTip(m_tip);
        m_icon->show();
    }
    // Also set under a test override, when no real icon exists.
    m_shown = true;
    return true;
}

void TrayIcon::Remove()
{
    if (m_icon != nullptr) {
        // Hides the icon but keeps it for a later Add.
        m_icon->hide();
    }
    m_shown = false;
}

int TrayIcon::MessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return kLeftButtonDown;
    case QSystemTrayIcon::Context:
        return kRightButtonDown;
    case QSystemTrayIcon::DoubleClick:
        return kLeftButtonDoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return kMiddleButtonDown;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // Unknown, and any reason not listed above, comes back as a mouse move.
    return kMouseMove;
}

void TrayIcon::Report(QSystemTrayIcon::ActivationReason reason)
{
    emit mouseMessage(MessageFor(reason));
}
