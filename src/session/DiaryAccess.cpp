/*
 * Decides once per selection whether a diary may be written, by asking the system about the index
 * file, its folder, the diary folder and every file in it; the mount is checked for all of them
 * before any access test.
 */
#include "session/DiaryAccess.h"

#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool OnReadOnlyDisk(const QString& path)
{
    struct statvfs disk
    {
    };
    // A path statvfs cannot read counts as not on a read-only disk, and the access test decides
    // instead.
    return statvfs(QFile::encodeName(path).constData(), &disk) == 0 &&
           (disk.f_flag & ST_RDONLY) != 0;
}

// access(2) answers for this user and this mount; root gets no for a read-only mount too.
bool Writable(const QString& path)
{
    return access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString DiaryAccess::ReadOnlyDiskReason()
{
    return QStringLiteral("on a read-only disk");
}

QString DiaryAccess::NotWritableReason()
{
    return QStringLiteral("its files cannot be written");
}

QString DiaryAccess::RequestedReason()
{
    return QStringLiteral("opened with --read-only");
}

QString DiaryAccess::ReadOnlyReason(const QString& indexPath, std::uint16_t extLoc)
{
    const QFileInfo index(indexPath);
    // A missing index means no diary yet, so nothing is read-only.
    if (indexPath.isEmpty() || !index.exists()) {
        return QString();
    }
    // Sorts and deletes replace whole files, so the folders must take new files too.
    QStringList places = {index.absoluteFilePath(), index.absolutePath()};
    DiaryOptions peek;
    peek.readOnly = true;
    // A read-only storage object, used only to find the diary folder; it writes nothing.
    const CDiaryDatabase db(0, indexPath.toStdString(), extLoc, peek);
    const QString folder = QString::fromStdString(db.DiaryFolder());
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        places << folder;
        const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& file : files) {
            places << file.absoluteFilePath();
        }
    }
    for (const QString& place : places) {
        if (OnReadOnlyDisk(place)) {
            return ReadOnlyDiskReason();
        }
    }
    for (const QString& place : places) {
        if (!Writable(place)) {
            // access sets errno to EROFS for a read-only file system the mount flags did not show.
            return errno == EROFS ? ReadOnlyDiskReason() : NotWritableReason();
        }
    }
    return QString();
}
