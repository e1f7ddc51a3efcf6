/*
 * Makes uniquely named files in the system temporary folder that outlive the QTemporaryFile
 * object. It also removes such files by path, treating an empty path or a file already gone as
 * done.
 */
#include "platform/TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace quilla::platform {

std::optional<QString> TemporaryFile::Create(const QString& prefix, const QString& suffix,
                                             QString* reason)
{
    // QTemporaryFile puts a unique run of six characters where the X's stand, between the prefix
    // and the suffix.
    QTemporaryFile file(Folder() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX") + suffix);
    file.setAutoRemove(false);
    // QTemporaryFile creates the file exclusively with owner-only permissions.
    if (!file.open()) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return std::nullopt;
    }
    return file.fileName();
}

bool TemporaryFile::Remove(const QString& path)
{
    // The checks stop at the first true one, so an empty path never reaches the file system.
    return path.isEmpty() || !QFile::exists(path) || QFile::remove(path);
}

QString TemporaryFile::Folder()
{
    return QDir::tempPath();
}

} // namespace quilla::platform
