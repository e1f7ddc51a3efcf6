#pragma once

// Automatic backups: when a diary is closed (another one opened, or the program ends) and no
// automatic backup of it was made that day, a copy goes into its folder below the backups
// folder (BackupPlaces), the newest ones kept. The copy is made by the companion program
// quillactl, started on its own, so that quitting never waits for it; it reads the diary from
// one state and writes it beside the older copies, as every backup is written. Whether it
// succeeded is looked at when the diary is next opened, and a failure is told once.

#include <QString>
#include <ctime>

class AutoBackup
{
public:
    // Starts the backup when one is due; returns at once. False when none was started.
    static bool OnDiaryClosed(const QString& indexPath, std::time_t now = std::time(nullptr));
    // The text to show once when the last automatic backup of the diary failed; else empty.
    static QString OnDiaryOpened(const QString& indexPath);
    // The companion program that makes the copy.
    static QString Companion();
    // Another program in its place (tests); empty returns to the real one.
    static void SetCompanion(const QString& path);
};
