/*
 * Turns each storage report into a message box owned by the modal window in front, or else by the
 * active window.
 */
#include "MessageBoxStorageReporter.h"

#include "platform/AppIdentity.h"
#include "platform/FileErrorMessage.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QWidget>

using namespace quilla::platform;

namespace {

// The window the box belongs to: the modal window in front, else the active one.
QWidget* Owner()
{
    QWidget* owner = QApplication::activeModalWidget();
    // Both calls can return null when no window of the program is active; the box then has no
    // owner.
    return owner != nullptr ? owner : QApplication::activeWindow();
}

} // namespace

void MessageBoxStorageReporter::Report(const StorageReport& report)
{
    const QString text = QString::fromStdString(report.text);
    switch (report.kind) {
    case StorageReportKind::FileError:
        FileErrorMessage::Show(Owner(), QString::fromStdString(report.path), text);
        return;
    case StorageReportKind::Notice:
        // A notice has no title and no icon, and its last flag is false, where a warning's is
        // true.
        MessageBox::Show(Owner(), {text, QString(), MessageIcon::None, MessageButtons::Ok, false});
        return;
    case StorageReportKind::Warning:
        MessageBox::Show(Owner(), {text, AppIdentity::AppTitle(), MessageIcon::Warning,
                                   MessageButtons::Ok, true});
        // The switch has no default, so a kind not listed here shows nothing.
        return;
    }
}
