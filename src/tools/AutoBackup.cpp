#include "tools/AutoBackup.h"

#include "appstate/AppState.h"
#include "platform/InstallLayout.h"
#include "storage/FileSystem.h"
#include "tools/BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace quilla::backup;

namespace {
QString& CompanionOverride()
{
    static QString path;
    return path;
}
} // namespace

QString AutoBackup::Companion()
{
    using quilla::platform::InstallLayout;
    if (!CompanionOverride().isEmpty()) {
        return CompanionOverride();
    }
    // quillactl lies beside the program's data, where the start-up found it.
    const QString data =
        app::ProgramFolder.isEmpty() ? InstallLayout::DataFolder() : app::ProgramFolder;
    return InstallLayout::HelperProgram(QStringLiteral("quillactl"), data);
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
    QProcess process;
    process.setProgram(Companion());
    process.setArguments({QStringLiteral("backup"), indexPath, QString::fromStdString(folder)});
    // Its words go nowhere: whether the copy is whole is read from the copy itself.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    if (!started) {
        shelf.NoteAttempt(folder, false);
    }
    return started;
}

void AutoBackup::SetCompanion(const QString& path)
{
    CompanionOverride() = path;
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
