/*
 * Builds the one-line text for a file that could not be used, from a verb for the action, the path
 * and an optional reason, and shows it through MessageBox as a warning with only an OK button, so
 * the test seam records it like any other box.
 */
#include "platform/FileErrorMessage.h"

#include "platform/MessageBox.h"

namespace quilla::platform {
namespace {

QString Verb(FileErrorMessage::Action action)
{
    switch (action) {
    case FileErrorMessage::Action::Open:
        return QStringLiteral("open");
    case FileErrorMessage::Action::Read:
        return QStringLiteral("read");
    case FileErrorMessage::Action::Write:
        return QStringLiteral("write");
    case FileErrorMessage::Action::Create:
        return QStringLiteral("create");
    case FileErrorMessage::Action::Remove:
        return QStringLiteral("remove");
    case FileErrorMessage::Action::Replace:
        return QStringLiteral("replace");
    }
    // Reached only for a value outside the listed actions, which then reads as open.
    return QStringLiteral("open");
}

} // namespace

QString FileErrorMessage::Text(const QString& path, const QString& reason, Action action)
{
    QString text = QStringLiteral("Unable to %1 %2").arg(Verb(action), path);
    // An empty reason leaves out the colon: Write with no reason gives "Unable to write
    // /tmp/a.txt".
    if (!reason.isEmpty()) {
        text += QStringLiteral(": ") + reason;
    }
    return text;
}

void FileErrorMessage::Show(QWidget* parent, const QString& path, const QString& reason,
                            Action action)
{
    MessageBox::Show(parent, {Text(path, reason, action), QString(), MessageIcon::Warning,
                              MessageButtons::Ok, false});
}

} // namespace quilla::platform
