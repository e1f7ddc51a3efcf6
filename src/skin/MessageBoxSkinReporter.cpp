/*
 * Shows a skin message to the user, either through the platform's message box or as a QMessageBox.
 * Report logs the text as a warning when the application has no widgets. When the platform's seam
 * is enabled, it routes the message through the platform. Otherwise it builds a modal QMessageBox
 * and runs it.
 */
#include "skin/MessageBoxSkinReporter.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

quilla::platform::MessageIcon PlatformIcon(SkinIcon icon)
{
    using quilla::platform::MessageIcon;
    switch (icon) {
    case SkinIcon::Information:
        return MessageIcon::Information;
    case SkinIcon::Warning:
        return MessageIcon::Warning;
    case SkinIcon::Error:
        return MessageIcon::Error;
    case SkinIcon::None:
        break;
    }
    return MessageIcon::None;
}

// Both error captions read "Error". AppName returns an empty caption.
QString PlatformCaption(SkinCaption caption)
{
    switch (caption) {
    case SkinCaption::DefaultError:
    case SkinCaption::Error:
        return QStringLiteral("Error");
    case SkinCaption::AppTitle:
        return quilla::platform::AppIdentity::AppTitle();
    case SkinCaption::AppName:
        break;
    }
    return QString(); // the platform puts the application name in
}

} // namespace

void MessageBoxSkinReporter::ShowThroughPlatform(QWidget* owner, const SkinMessage& message)
{
    using namespace quilla::platform;
    MessageBox::Show(owner, {message.text, PlatformCaption(message.caption),
                             PlatformIcon(message.icon), MessageButtons::Ok, message.taskModal});
}

void MessageBoxSkinReporter::Report(const SkinMessage& message)
{
    // qobject_cast yields null when there is no application object, or when it is not a
    // QApplication (for example, a QGuiApplication). A QMessageBox needs widgets.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("%s", qPrintable(message.text));
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case SkinIcon::None:
        break;
    case SkinIcon::Information:
        icon = QMessageBox::Information;
        break;
    case SkinIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case SkinIcon::Error:
        icon = QMessageBox::Critical;
        break;
    }
    if (quilla::platform::MessageBox::SeamEnabled()) {
        // Tests answer every box through the platform's seam; none may wait on a click.
        ShowThroughPlatform(message.owner.data(), message);
        return;
    }
    QMessageBox box(icon, CaptionText(message.caption), message.text, QMessageBox::Ok,
                    message.owner.data());
    // An ownerless box, like a task-modal one, blocks every window of the application.
    if (message.taskModal || message.owner == nullptr) {
        box.setWindowModality(Qt::ApplicationModal);
    }
    if (message.topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // exec blocks until the box is closed. Its answer is ignored, since Ok is the only button.
    box.exec();
}
