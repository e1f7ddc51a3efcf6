#pragma once

// Automatic backups: when a diary is closed (another one opened, or the program ends) and no
// automatic backup of it was made that day, a copy goes into its folder below the backups
// folder (BackupPlaces), the newest ones kept. The copy is made by the companion program
// quillactl, started on its own, so that quitting never waits for it; it reads the diary from
// one state and writes it beside the older copies under the folder's lock, as every backup is
// written.
//
// Every attempt is noted where the settings are (never in the backups folder, which may be the
// very thing that failed). At the next opening of a diary each attempt is looked at: a whole
// copy lets the older ones beyond the number kept go; one still being written (its lock held)
// is left alone; any other is a failure, told once and then forgotten. A folder that cannot be
// created or a companion that cannot be started is a failure as well.

#include <QString>
#include <ctime>

class AutoBackup
{
public:
    // The setting that holds the attempts not yet looked at.
    static constexpr const char* kPendingSetting = "AutoBackupPending";
    // An unfinished copy younger than this may belong to a companion that is still starting.
    static constexpr int kStartingSeconds = 600;

    // Starts the backup when one is due; returns at once. False when none was started.
    static bool OnDiaryClosed(const QString& indexPath, std::time_t now = std::time(nullptr));
    // The text to show once for every automatic backup that failed since the last look (of any
    // diary); empty when there is none.
    static QString OnDiaryOpened(const QString& indexPath, std::time_t now = std::time(nullptr));
    // Notes a failed attempt for the diary, to be told at the next opening.
    static void NoteFailure(const QString& indexPath, const QString& folder, const QString& why);
    // The companion program that makes the copy.
    static QString Companion();
    // Another program in its place (tests); empty returns to the real one.
    static void SetCompanion(const QString& path);
};
