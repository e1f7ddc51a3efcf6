/*
 * Turns each storage report into a message box over the owner window and records the text that was
 * shown. A file error gets the platform's file-error wording built from the report's path. File
 * errors and warnings show with the warning icon, and notices show without an icon.
 */
#include "MessageBoxStorageReporter.h"

#include "platform/FileErrorMessage.h"
#include "platform/MessageBox.h"

using quilla::platform::FileErrorMessage;
using quilla::platform::MessageBox;
using quilla::platform::MessageButtons;
using quilla::platform::MessageIcon;

// m_owner is a QPointer, so it becomes null if the owner window is deleted while this reporter
// still exists.
MessageBoxStorageReporter::MessageBoxStorageReporter(QWidget* owner) : m_owner(owner)
{
}

QString MessageBoxStorageReporter::TextOf(const StorageReport& report)
{
    const QString text = QString::fromStdString(report.text);
    if (report.kind == StorageReportKind::FileError) {
        return FileErrorMessage::Text(QString::fromStdString(report.path), text);
    }
    return text;
}

void MessageBoxStorageReporter::Report(const StorageReport& report)
{
    const QString text = TextOf(report);
    // The text is recorded before its box is shown, so Shown() keeps the reports in the order they
    // arrived.
    m_shown << text;
    switch (report.kind) {
    case StorageReportKind::FileError:
    case StorageReportKind::Warning:
        MessageBox::Show(m_owner,
                         {text, QString(), MessageIcon::Warning, MessageButtons::Ok, true});
        break;
    case StorageReportKind::Notice:
        MessageBox::Show(m_owner, {text, QString(), MessageIcon::None, MessageButtons::Ok, false});
        break;
    }
}
