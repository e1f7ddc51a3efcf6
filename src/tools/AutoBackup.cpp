#include "tools/AutoBackup.h"

#include "platform/InstallLayout.h"
#include "storage/FileSystem.h"
#include "tools/BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace quilla::backup;

QString AutoBackup::Companion()
{
    using quilla::platform::InstallLayout;
    return InstallLayout::HelperProgram(QStringLiteral("quillactl"), InstallLayout::DataFolder());
}

bool AutoBackup::OnDiaryClosed(const QString& indexPath, std::time_t now)
{
    DiarySet diary;
    std::string error;
    if (indexPath.isEmpty() || !DiarySet::Describe(indexPath.toStdString(), diary, error) ||
        !QFileInfo::exists(indexPath)) {
        return false; // nothing written yet: nothing to keep
    }
    const BackupShelf shelf = BackupPlaces::ShelfOf(diary);
    if (!shelf.DueOn(now)) {
        return false;
    }
    const std::string folder = shelf.AutomaticFolder(now);
    auto& fs = quilla::storage::FileSystem::Default();
    const std::string root = BackupPlaces::Root().toStdString();
    QDir().mkpath(QString::fromStdString(root));
    if (!fs.MakeDirectory(shelf.Folder(), error) || !fs.MakeDirectory(folder, error)) {
        return false;
    }
    // Room for the new copy among the newest ones kept.
    shelf.Prune(BackupPlaces::Keep() - 1);
    shelf.NoteAttempt(folder);
    return QProcess::startDetached(
        Companion(), {QStringLiteral("backup"), indexPath, QString::fromStdString(folder)});
}

QString AutoBackup::OnDiaryOpened(const QString& indexPath)
{
    DiarySet diary;
    std::string error;
    if (indexPath.isEmpty() || !DiarySet::Describe(indexPath.toStdString(), diary, error)) {
        return {};
    }
    const std::string failed = BackupPlaces::ShelfOf(diary).TakeFailedAttempt();
    if (failed.empty()) {
        return {};
    }
    return QStringLiteral("The automatic backup of the diary %1 could not be made when it was "
                          "last closed (into %2). Your diary itself is unchanged. Please make a "
                          "backup with Tools, Backup, and check that the backups folder can be "
                          "written.")
        .arg(QString::fromStdString(diary.Name()),
             QDir::toNativeSeparators(QString::fromStdString(failed)));
}
