#pragma once

// "Restore from backup": lists the open diary's backups (automatic ones and those made by
// hand or sealed) with their date, entry count and size; checks the chosen one whole; restores
// it as a diary of its own beside the open one, or, confirmed, in its place, after the diary
// as it is now was kept as an automatic backup. Nothing is written before the check passed.

#include "appstate/AppState.h"
#include "backup/BackupRestore.h"
#include "backup/BackupShelf.h"
#include "backup/DiarySet.h"
#include "controls/CCustomDialog.h"

#include <optional>
#include <vector>

class DiarySession;

class CQuillaDlgRestore : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 963,
        kList = 3301,
        kOther = 3302,
        kPassphrase = 3303,
        kCheck = 3304,
        kRestoreBeside = 3305,
        kRestoreInPlace = 3306,
        kStatus = 3307,
        kExit = 2,
    };

    explicit CQuillaDlgRestore(DiarySession& session, QWidget* parent = nullptr);

    int BackupCount() const { return static_cast<int>(m_entries.size()); }
    void Select(int row);
    void AddBackup(const QString& path);
    QString Status() const;
    // After a restore as a new diary: its index file.
    QString RestoredPath() const { return m_restored; }

    bool Check();
    bool RestoreBeside();
    // `confirmed` skips the question (tests).
    bool RestoreInPlace(bool confirmed = false);

    static QString Describe(const quilla::backup::ShelfEntry& entry);

signals:
    // The open diary was replaced by a backup: pages must read it again.
    void diaryReplaced();

private:
    void Fill();
    const quilla::backup::ShelfEntry* Chosen() const;
    // Opens and checks the chosen backup (an archive's key is derived here, once per restore);
    // `opened` keeps it for the restore.
    bool CheckChosen(bool quiet, quilla::backup::BackupRestore* opened = nullptr);
    bool RestoreInto(quilla::backup::BackupRestore& opened, const std::string& folder,
                     const std::string& name, bool replace);

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    std::optional<quilla::backup::DiarySet> m_diary;
    std::vector<quilla::backup::ShelfEntry> m_entries;
    QString m_restored;
    bool m_partial = false; // the user agreed to restore the rest of a damaged backup
};
