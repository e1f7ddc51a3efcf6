/*
 * Runs the Tools page's actions: the maker's pages and mail, the converters, backup, restore,
 * export, the password change and the compaction. The constructor binds every action to its
 * button's command id. The guards DiarySelected, DiaryWritable and CheckDiaryHasEntry warn and
 * stop an action whose diary is missing, read-only or without an entry. ApplyAccess disables the
 * writing buttons while the session is read-only and runs again on every stateChanged. Each tool
 * runs as a modal window on the session and is destroyed when it closes.
 */
#include "shell/dialogs/CQuillaDlgTools.h"

#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLauncher.h"
#include "session/DiarySession.h"
#include "shell/dialogs/CQuillaDlgCompact.h"
#include "shell/dialogs/ChangeDiaryPassword.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "shell/dialogs/MakerAddresses.h"
#include "shell/dialogs/ProgramFiles.h"
#include "tools/CQuillaDlgBackup.h"
#include "tools/CQuillaDlgExportText.h"
#include "tools/CQuillaDlgImportV2.h"
#include "tools/CQuillaDlgRestore.h"

using namespace quilla::platform;

CQuillaDlgTools::CQuillaDlgTools(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session)
{
    using Page = MakerAddresses::Page;
    OnCommand(kWebSite, [this] { MakerAddresses::Open(this, Page::WebSite); });
    OnCommand(kForums, [this] { MakerAddresses::Open(this, Page::Forum); });
    OnCommand(kWishList, [this] { MakerAddresses::Open(this, Page::WishList); });
    OnCommand(kCommunity, [this] { MakerAddresses::Open(this, Page::Community); });
    OnCommand(kBugReport, [this] { MakerAddresses::Open(this, Page::BugReport); });
    OnCommand(kMail, [this] { MakerAddresses::OpenSupportMail(this); });
    OnCommand(kConvertV2, [this] { RunConvertFromV2(); });
    OnCommand(kConvertV3, [this] { RunConvertFromV3(); });
    OnCommand(kBackup, [this] { RunBackup(); });
    OnCommand(kRestore, [this] { RunRestore(); });
    OnCommand(kExport, [this] { RunExport(); });
    // Unlike the import and the compaction, the password change goes straight to
    // ChangeDiaryPassword::Run, with no guard in this file.
    OnCommand(kChangePassword, [this] { ChangeDiaryPassword::Run(this, m_session); });
    OnCommand(kCompact, [this] { RunCompact(); });
    // The session can turn read-only or writable while the page stays open, so the buttons follow
    // every state change, not just the state at construction.
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaDlgTools::ApplyAccess);
    ApplyAccess();
}

void CQuillaDlgTools::ApplyAccess()
{
    // Only these three buttons follow the access; backup, restore and export stay enabled whatever
    // it is.
    for (const int id : {kConvertV2, kChangePassword, kCompact}) {
        if (QWidget* button = Item(id)) {
            button->setEnabled(!m_session.IsReadOnly());
        }
    }
}

bool CQuillaDlgTools::DiaryWritable()
{
    if (!m_session.IsReadOnly()) {
        return true;
    }
    // The message includes the session's reason for read-only access, so the user learns why, not
    // just that, the diary cannot be changed.
    TitledMessage::Warn(this, QStringLiteral("This diary is open read-only (%1), so nothing can "
                                             "be changed in it.")
                                  .arg(m_session.ReadOnlyReason()));
    return false;
}

void CQuillaDlgTools::NotAvailable(const QString& tool)
{
    TitledMessage::Inform(this, QStringLiteral("\"%1\" is not available in this version of Quilla "
                                               "Suite yet.")
                                    .arg(tool));
}

bool CQuillaDlgTools::DiarySelected()
{
    if (!m_session.IsSelected()) {
        TitledMessage::Warn(this, QStringLiteral("You must open or create a diary first!"));
        return false;
    }
    return true;
}

bool CQuillaDlgTools::CheckDiaryHasEntry()
{
    MessageBoxStorageReporter reporter(this);
    // An unselected diary and a first entry that does not read as Ok both count as having no
    // entry, and both get the same message.
    if (m_session.IsSelected() &&
        FirstEntryProbe::Read(m_session, &reporter).state == FirstEntryProbe::State::Ok) {
        return true;
    }
    MessageBox::Show(this, {QStringLiteral("You must have at least one entry in your diary to add "
                                           "your previous entries to it!"),
                            QString(), MessageIcon::None, MessageButtons::Ok, false});
    return false;
}

void CQuillaDlgTools::RunConvertFromV2()
{
    // Writability is checked first, so a read-only diary gets only the read-only warning and
    // CheckDiaryHasEntry never reads the storage.
    if (DiaryWritable() && CheckDiaryHasEntry()) {
        CQuillaDlgImportV2 import(m_session, this);
        ModalRunner::Exec(import);
    }
}

void CQuillaDlgTools::RunConvertFromV3()
{
    if (!TitledMessage::Ask(this,
                            QStringLiteral("If you choose 'yes' Quilla Suite will close and the "
                                           "converter will be loaded.\n\nPlease note that you MUST "
                                           "NOT run the converter on files created with versions "
                                           "other than 3.00 or 3.01!\n\nContinue?"))) {
        return;
    }
    // Quilla closes only once the converter runs; otherwise the user would be left with
    // neither.
    QString reason;
    // The converter gets an empty argument list; if it cannot start, the text left in reason is
    // shown to the user.
    if (!ProgramLauncher::Start(ProgramFiles::Converter(), {}, &reason)) {
        TitledMessage::Warn(this, QStringLiteral("The converter could not be started: %1\n\n"
                                                 "Quilla Suite stays open.")
                                      .arg(reason));
        return;
    }
    // Emitted only after the converter started, so the main window closes and the program ends
    // with the converter running.
    emit closeProgramRequested();
}

void CQuillaDlgTools::RunCompact()
{
    // Selection is checked before writability, so with no diary open the user hears only that one
    // must be opened or created.
    if (!DiarySelected() || !DiaryWritable()) {
        return;
    }
    CQuillaDlgCompact compact(m_session, this);
    ModalRunner::Exec(compact);
}

void CQuillaDlgTools::RunBackup()
{
    // Backup needs only a selected diary, so it also runs on a read-only one.
    if (!DiarySelected()) {
        return;
    }
    CQuillaDlgBackup backup(m_session, this);
    ModalRunner::Exec(backup);
}

void CQuillaDlgTools::RunRestore()
{
    // Restore, like backup, is guarded here only by selection; the restore window receives the
    // session itself.
    if (!DiarySelected()) {
        return;
    }
    CQuillaDlgRestore restore(m_session, this);
    ModalRunner::Exec(restore);
}

void CQuillaDlgTools::RunExport()
{
    // Export is likewise guarded only by selection, so a read-only diary can be exported.
    if (!DiarySelected()) {
        return;
    }
    CQuillaDlgExportText exportText(m_session, this);
    ModalRunner::Exec(exportText);
}
