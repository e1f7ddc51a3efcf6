#include "skin/MessageBoxSkinReporter.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxSkinReporter::Report(const SkinMessage& message)
{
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
    QMessageBox box(icon, CaptionText(message.caption), message.text, QMessageBox::Ok,
                    message.owner.data());
    if (message.taskModal || message.owner == nullptr) {
        box.setWindowModality(Qt::ApplicationModal);
    }
    if (message.topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    box.exec();
}
