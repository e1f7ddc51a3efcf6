#pragma once

// The Tools page (module page 7): the maker's web pages and support mail, the converters of
// old diaries, backup and export, the password change and the compaction of the entries.
// The main window embeds it (EmbedIn) and connects closeProgramRequested, which the page
// emits after starting the version converter. Each action is a command bound to its button's
// id; the navigator calls the same actions through the methods below, and a module that
// brings a real tool later rebinds its id with OnCommand (2014 backup, 2017 export, 2018 the
// import of version 2 entries once the diary has one). The actions that would write the
// diary (the import, the password change, the compaction) are disabled while it is read-only.

#include "controls/CCustomDialog.h"

class DiarySession;

class CQuillaDlgTools : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 327,
        kWebSite = 2021,
        kForums = 2020,
        kWishList = 2023,
        kCommunity = 2024,
        kBugReport = 2025,
        kMail = 2019,
        kConvertV2 = 2018,
        kConvertV3 = 2027,
        kBackup = 2014,
        kRestore = 2028,
        kExport = 2017,
        kChangePassword = 2015,
        kCompact = 2016,
        kGroupElectronic = 2837,
        kGroupImportExport = 2838,
        kGroupSecurity = 2839,
        kGroupMaintenance = 2840,
    };

    explicit CQuillaDlgTools(DiarySession& session, QWidget* parent = nullptr);

    void VisitWebSite() { Command(kWebSite); }
    void VisitForums() { Command(kForums); }
    void VisitWishList() { Command(kWishList); }
    void VisitCommunity() { Command(kCommunity); }
    void SubmitBugReport() { Command(kBugReport); }
    void SendMail() { Command(kMail); }
    void ConvertFromV2() { Command(kConvertV2); }
    void ConvertFromV3() { Command(kConvertV3); }
    void Backup() { Command(kBackup); }
    void Restore() { Command(kRestore); }
    void ExportToText() { Command(kExport); }
    void ChangePassword() { Command(kChangePassword); }
    void CompactEntries() { Command(kCompact); }

    // "Convert from v2.xx" without the import itself: true when the diary has an entry to add
    // the old entries to; otherwise the user was told.
    bool CheckDiaryHasEntry();

signals:
    // The converter was started (or tried): the main window closes and the program ends.
    void closeProgramRequested();

private:
    void RunConvertFromV2();
    void RunConvertFromV3();
    void RunCompact();
    void RunBackup();
    void RunRestore();
    void RunExport();
    void NotAvailable(const QString& tool);
    bool DiarySelected();
    bool DiaryWritable();
    void ApplyAccess();

    DiarySession& m_session;
};
