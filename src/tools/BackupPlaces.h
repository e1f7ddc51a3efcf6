#pragma once

// Where automatic backups go and how many are kept, from the settings "AutoBackupFolder"
// (default: "backups" in the user's data folder) and "AutoBackupKeep" (default 10); and a
// diary described for the backup code.

#include "backup/BackupShelf.h"
#include "backup/DiarySet.h"

#include <QString>
#include <optional>

class BackupPlaces
{
public:
    static QString Root();
    static int Keep();
    // The diary of that index file, or nothing for none (an empty path).
    static std::optional<quilla::backup::DiarySet> DiaryOf(const QString& indexPath);
    static quilla::backup::BackupShelf ShelfOf(const quilla::backup::DiarySet& diary);
    // Lets a storage object finish a password change or compaction that was cut short, so
    // that a copy never catches the diary half switched.
    static void FinishInterruptedChange(const quilla::backup::DiarySet& diary);
};
