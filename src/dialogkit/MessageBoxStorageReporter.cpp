/*
 * Turns storage reports into message boxes chosen by the report's kind. Reporters made with an
 * owner also keep the text of each box they show. A file error's text is built by TextOf with its
 * path folded in, so Shown() holds what the user read.
 */
#include "dialogkit/MessageBoxStorageReporter.h"

#include "platform/AppIdentity.h"
#include "platform/FileErrorMessage.h"
#include "platform/MessageBox.h"

#include <QApplication>

using namespace quilla::platform;

MessageBoxStorageReporter::MessageBoxStorageReporter(QWidget* owner)
    : m_owner(owner), m_hasOwner(owner != nullptr)
{
}

QWidget* MessageBoxStorageReporter::Owner() const
{
    // m_hasOwner stays true after the owner window is gone and the QPointer turns null, so such a
    // reporter never falls back to another window.
    if (m_hasOwner) {
        return m_owner;
    }
    QWidget* owner = QApplication::activeModalWidget();
    return owner != nullptr ? owner : QApplication::activeWindow();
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
    if (m_hasOwner) {
        m_shown << TextOf(report); // a window's own reporter lives only as long as its work
    }
    const QString text = QString::fromStdString(report.text);
    switch (report.kind) {
    case StorageReportKind::FileError:
        FileErrorMessage::Show(Owner(), QString::fromStdString(report.path), text);
        return;
    case StorageReportKind::Notice:
        MessageBox::Show(Owner(), {text, QString(), MessageIcon::None, MessageButtons::Ok, false});
        return;
    case StorageReportKind::Warning:
        MessageBox::Show(Owner(), {text, AppIdentity::AppTitle(), MessageIcon::Warning,
                                   MessageButtons::Ok, true});
        return;
    }
}
