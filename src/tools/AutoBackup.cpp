/*
 * Keeps a record of automatic-backup attempts in one settings string, base64 of a compact JSON
 * array of objects holding the diary index path, the copy folder, the start time and, for a
 * failure, its reason. OnDiaryClosed checks that a copy is due, creates the folders, prunes,
 * starts the companion detached and appends an attempt. OnDiaryOpened later reads the whole list,
 * settles each entry as whole, still pending or failed, writes back only the pending ones and
 * returns the failure texts. The list is shared by all diaries, and each change is a
 * read-modify-write of the whole setting.
 */
#include "tools/AutoBackup.h"

#include "appstate/AppState.h"
#include "platform/InstallLayout.h"
#include "platform/SettingsStore.h"
#include "storage/FileSystem.h"
#include "tools/BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace quilla::backup;
using quilla::platform::SettingsStore;

namespace {

// A function-local static, so the override exists before first use; empty means the program found
// through the install layout.
QString& CompanionOverride()
{
    static QString path;
    return path;
}

// The attempts, base64 of a JSON array, so that any path survives the settings file.
QJsonArray Pending()
{
    const QByteArray stored =
        SettingsStore::ReadSettingString(QLatin1String(AutoBackup::kPendingSetting), QString())
            .toLatin1();
    // An empty or malformed setting decodes to an empty array, so no attempts are seen.
    return QJsonDocument::fromJson(QByteArray::fromBase64(stored)).array();
}

void SetPending(const QJsonArray& attempts)
{
    const QByteArray json = QJsonDocument(attempts).toJson(QJsonDocument::Compact);
    // An empty list removes the value; Flush writes it at once so an attempt noted while quitting
    // is not lost.
    SettingsStore::WriteSettingString(QLatin1String(AutoBackup::kPendingSetting),
                                      attempts.isEmpty() ? QString()
                                                         : QString::fromLatin1(json.toBase64()));
    SettingsStore::Flush();
}

void Note(const QString& indexPath, const QString& folder, std::time_t started,
          const QString& failure)
{
    QJsonArray attempts = Pending();
    QJsonObject a;
    a[QStringLiteral("diary")] = indexPath;
    a[QStringLiteral("folder")] = folder;
    a[QStringLiteral("started")] = static_cast<qint64>(started);
    // Entries without a failure key are the started copies that OnDiaryOpened must still check.
    if (!failure.isEmpty()) {
        a[QStringLiteral("failure")] = failure;
    }
    attempts.append(a);
    SetPending(attempts);
}

QString FailureText(const QString& indexPath, const QString& folder, const QString& why)
{
    // "/d/My.diary.idx" gives "My.diary": only the last suffix is dropped.
    const QString name = QFileInfo(indexPath).completeBaseName();
    return QStringLiteral("The automatic backup of the diary %1 could not be made when it was "
                          "closed (into %2): %3.")
        .arg(name, QDir::toNativeSeparators(folder), why);
}

} // namespace

QString AutoBackup::Companion()
{
    using quilla::platform::InstallLayout;
    // The override wins over the installed companion.
    if (!CompanionOverride().isEmpty()) {
        return CompanionOverride();
    }
    // quillactl lies beside the program's data, where the start-up found it.
    const QString data =
        app::ProgramFolder.isEmpty() ? InstallLayout::DataFolder() : app::ProgramFolder;
    return InstallLayout::HelperProgram(QStringLiteral("quillactl"), data);
}

void AutoBackup::NoteFailure(const QString& indexPath, const QString& folder, const QString& why)
{
    Note(indexPath, folder, std::time(nullptr), why);
}

bool AutoBackup::OnDiaryClosed(const QString& indexPath, std::time_t now)
{
    DiarySet diary;
    std::string error;
    // A diary whose set cannot be described or whose index file does not exist yet has nothing to
    // copy.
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
    const QString root = BackupPlaces::Root();
    // Root, the diary's shelf folder and this copy's folder are created in that order; the message
    // names the filesystem error, or the root when only that one failed.
    if (!QDir().mkpath(root) || !fs.MakeDirectory(shelf.Folder(), error) ||
        !fs.MakeDirectory(folder, error)) {
        NoteFailure(indexPath, QString::fromStdString(folder),
                    QStringLiteral("the backups folder cannot be created (%1)")
                        .arg(error.empty() ? QDir::toNativeSeparators(root)
                                           : QString::fromStdString(error)));
        return false;
    }
    // Only copies beyond the number kept go: a new copy that fails never costs an old one.
    shelf.Prune(BackupPlaces::Keep());
    QProcess process;
    process.setProgram(Companion());
    process.setArguments({QStringLiteral("backup"), indexPath, QString::fromStdString(folder)});
    // Its words go nowhere: whether the copy is whole is read from the copy itself.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The child is not waited for, so closing the diary or quitting does not block on the copy.
    const bool started = process.startDetached();
    // The attempt is noted even when started, so the next opening can check whether the copy
    // became whole.
    Note(indexPath, QString::fromStdString(folder), now,
         started ? QString()
                 : QStringLiteral("the program %1 could not be started")
                       .arg(QDir::toNativeSeparators(Companion())));
    return started;
}

void AutoBackup::SetCompanion(const QString& path)
{
    CompanionOverride() = path;
}

QString AutoBackup::OnDiaryOpened(const QString& indexPath, std::time_t now)
{
    // Attempts of every diary are settled, not only those of the one being opened.
    Q_UNUSED(indexPath);
    const QJsonArray attempts = Pending();
    if (attempts.isEmpty()) {
        return {};
    }
    QJsonArray keep;
    QStringList failures;
    for (const auto& value : attempts) {
        const QJsonObject a = value.toObject();
        const QString diaryPath = a[QStringLiteral("diary")].toString();
        const QString folder = a[QStringLiteral("folder")].toString();
        const QString failure = a[QStringLiteral("failure")].toString();
        // A noted failure is told once and dropped from the list.
        if (!failure.isEmpty()) {
            failures << FailureText(diaryPath, folder, failure);
            continue;
        }
        DiarySet diary;
        std::string error;
        // An entry whose diary can no longer be described is dropped silently.
        if (!DiarySet::Describe(diaryPath.toStdString(), diary, error)) {
            continue;
        }
        const BackupShelf shelf = BackupPlaces::ShelfOf(diary);
        const std::string f = folder.toStdString();
        if (shelf.Whole(f)) {
            // A new copy is complete: now the oldest beyond the number kept may go.
            shelf.Prune(BackupPlaces::Keep());
            continue;
        }
        const qint64 started = a[QStringLiteral("started")].toInteger();
        // With started at 1000, now 1300 is 300 s in, under 600, so the entry is kept; at now 1700
        // it is 700 s in, and without a held lock the copy is removed and told.
        if (BackupShelf::BeingWritten(f) || now - started < kStartingSeconds) {
            keep.append(a); // still being made: looked at again next time
            continue;
        }
        shelf.RemoveUnfinished(f);
        failures << FailureText(diaryPath, folder,
                                QStringLiteral("the copy is not whole. Your diary itself is "
                                               "unchanged. Please make a backup with Tools, "
                                               "Backup, and check that the backups folder can be "
                                               "written"));
    }
    // Only entries still being made survive; all others are settled for good here.
    SetPending(keep);
    return failures.join(QStringLiteral("\n\n"));
}
