/*
 * Supplies the places and numbers the backup tools share: the backups root from settings or the
 * application data folder, how many copies to keep, the diary set of an index path and the shelf
 * of a diary below the root. FinishInterruptedChange opens the diary's database with a silent
 * reporter so that its first operation completes an interrupted change.
 */
#include "tools/BackupPlaces.h"

#include "platform/SettingsStore.h"
#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QStandardPaths>

using quilla::platform::SettingsStore;

QString BackupPlaces::Root()
{
    const QString fallback = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(QStringLiteral("backups"));
    const QString chosen =
        SettingsStore::ReadSettingString(QStringLiteral("AutoBackupFolder"), QString());
    // An empty setting falls back to a "backups" folder in the application data location.
    return chosen.isEmpty() ? fallback : chosen;
}

int BackupPlaces::Keep()
{
    const int keep = SettingsStore::ReadSettingInt(QStringLiteral("AutoBackupKeep"),
                                                   quilla::backup::BackupShelf::kDefaultKeep);
    // A stored count below 1, zero or negative, is replaced by the default.
    return keep < 1 ? quilla::backup::BackupShelf::kDefaultKeep : keep;
}

std::optional<quilla::backup::DiarySet> BackupPlaces::DiaryOf(const QString& indexPath)
{
    if (indexPath.isEmpty()) {
        return std::nullopt;
    }
    quilla::backup::DiarySet set;
    std::string error;
    // The reason in error is dropped; callers only learn that there is no diary set.
    if (!quilla::backup::DiarySet::Describe(indexPath.toStdString(), set, error)) {
        return std::nullopt;
    }
    return set;
}

quilla::backup::BackupShelf BackupPlaces::ShelfOf(const quilla::backup::DiarySet& diary)
{
    // Root is read on every call, so a changed folder setting applies to the next shelf.
    return quilla::backup::BackupShelf(Root().toStdString(), diary);
}

void BackupPlaces::FinishInterruptedChange(const quilla::backup::DiarySet& diary)
{
    // Reports from the recovery are discarded.
    class Quiet : public StorageReporter
    {
    public:
        void Report(const StorageReport&) override {}
    } quiet;
    DiaryOptions options;
    options.reporter = &quiet;
    CDiaryDatabase db(0, diary.IndexPath(), diary.ExtensionOffset(), options);
    db.EntryCount(); // the first operation of a writing object recovers
}
