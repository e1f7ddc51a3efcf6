#include "shell/DiaryOpener.h"

#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/SettingsStore.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "storage/CDiaryDatabase.h"
#include "tools/AutoBackup.h"
#include "tools/CQuillaDlgNewDiary.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <vector>

using quilla::platform::FileDialog;
using quilla::platform::SettingsStore;

namespace {

// Keeps what the storage says while the first entry is probed, so that one message can say
// what it means for the user instead of a box for each step that failed.
class CollectingReporter : public StorageReporter
{
public:
    void Report(const StorageReport& report) override { reports.push_back(report); }
    std::vector<StorageReport> reports;
};

QString g_lastFolder;

} // namespace

QString DiaryOpener::NotADiaryMessage(const QString& path)
{
    return QStringLiteral("\"%1\" is not a Quilla Suite diary, or the diary is damaged: its first "
                          "entry cannot be read, so its password cannot be checked. The diary was "
                          "not opened and nothing in it was changed.\n\nA diary of Quilla Suite "
                          "3.00 or 3.01 must first be converted (\"Convert from v3.0x\" on the "
                          "Tools page).")
        .arg(QDir::toNativeSeparators(path));
}

QString DiaryOpener::MissingMessage(const QString& path)
{
    return QStringLiteral("The diary \"%1\" cannot be found. It may have been moved, renamed or "
                          "deleted.")
        .arg(QDir::toNativeSeparators(path));
}

QString DiaryOpener::LastFolder() const
{
    for (const QString& folder :
         {g_lastFolder,
          m_session.IsSelected() ? QFileInfo(m_session.Path()).absolutePath() : QString()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QString();
}

void DiaryOpener::NoteFolderOf(const QString& path)
{
    if (!path.isEmpty()) {
        g_lastFolder = QFileInfo(path).absolutePath();
    }
}

QString DiaryOpener::WrongPasswordMessage()
{
    return QStringLiteral("The password you've specified is invalid for this diary! Please make "
                          "sure you are opening the diary you wish to and that you are entering "
                          "the password correctly. Remember, the password is case sEnSiTiVe!");
}

QStringList DiaryOpener::Banner()
{
    return {QStringLiteral("Quilla Suite v3.10 - Copyright (C) Tessaly. All rights reserved."),
            SettingsStore::ReadSettingString(QStringLiteral("SupportEmail")),
            SettingsStore::ReadSettingString(QStringLiteral("WebSiteUrl")),
            QStringLiteral("Enjoy!")};
}

DiaryOpener::DiaryOpener(QWidget* owner, DiarySession& session) : m_owner(owner), m_session(session)
{
}

void DiaryOpener::LeaveDiary()
{
    if (m_session.IsSelected() && !m_session.IsReadOnly()) {
        AutoBackup::OnDiaryClosed(m_session.Path());
    }
}

void DiaryOpener::Select(const QString& path, std::uint16_t extLoc, const QString& shortName,
                         bool readOnly)
{
    if (m_session.Path() != path) {
        LeaveDiary();
    }
    m_session.Select(path, extLoc, shortName, readOnly);
    SettingsStore::WriteSettingString(QStringLiteral("shortFile"), shortName);
}

bool DiaryOpener::ChooseDiaryFile()
{
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Open an existing diary file");
    request.filter = QStringLiteral("Quilla Suite v3.x files (*.qli)|*.qli||");
    request.defaultExtension = QStringLiteral("qli");
    request.initialName = QStringLiteral("*.qli");
    request.initialFolder = LastFolder();
    request.mustExist = true;
    const auto chosen = FileDialog::OpenFile(m_owner, request);
    if (!chosen) {
        return false;
    }
    NoteFolderOf(chosen->path);
    Select(chosen->path, ExtLocFrom(chosen->extensionOffset),
           QFileInfo(chosen->path).completeBaseName(), false);
    return true;
}

bool DiaryOpener::SelectDiaryFile(const QString& path, bool readOnly)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        TitledMessage::Warn(m_owner, QStringLiteral("The diary file \"%1\" could not be found.")
                                         .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    Select(path, ExtLocFrom(FileDialog::ExtensionOffset(path)), file.completeBaseName(), readOnly);
    return true;
}

std::uint16_t DiaryOpener::ExtLocFrom(int offset)
{
    // The extension position is kept in 16 bits; a longer path cannot be remembered.
    return offset > 0 && offset <= std::numeric_limits<std::uint16_t>::max()
               ? static_cast<std::uint16_t>(offset)
               : std::uint16_t{0};
}

void DiaryOpener::SelectRememberedDiary()
{
    const QString path = SettingsStore::ReadSettingString(QStringLiteral("DiaryFile"));
    const std::uint16_t extLoc =
        ExtLocFrom(SettingsStore::ReadSettingInt(QStringLiteral("ExtLoc")));
    // Without a usable extension position the diary cannot be opened: a selected diary that
    // can never be unlocked would leave every module button without an answer.
    if (path.isEmpty() || extLoc == 0) {
        m_session.Deselect();
        return;
    }
    m_session.Select(path, extLoc, SettingsStore::ReadSettingString(QStringLiteral("shortFile")));
    NoteFolderOf(path);
}

bool DiaryOpener::CreateDiary()
{
    CQuillaDlgNewDiary create(m_owner);
    if (ModalRunner::Exec(create) != QDialog::Accepted) {
        return false;
    }
    Select(create.IndexPath(), create.ExtensionOffset(), create.DiaryName(), false);
    NoteFolderOf(create.IndexPath());
    return true;
}

DiaryOpener::Outcome DiaryOpener::Deselect()
{
    LeaveDiary();
    m_session.Deselect();
    return Outcome::NotOpened;
}

DiaryOpener::Outcome DiaryOpener::UnlockDiary()
{
    LoadDiaryNames();
    if (m_session.IsOpen()) {
        m_session.Close();
    }

    if (!QFileInfo::exists(m_session.Path())) {
        // Not a diary without entries: one that is gone (a created diary has its index file).
        TitledMessage::Warn(m_owner, MissingMessage(m_session.Path()));
        return Deselect();
    }
    CollectingReporter collected;
    FirstEntryProbe::Result first = FirstEntryProbe::Read(m_session, &collected);
    if (first.state == FirstEntryProbe::State::Unreadable) {
        // A file the system refused to read says why; anything else is no diary of ours.
        for (const StorageReport& report : collected.reports) {
            if (report.kind == StorageReportKind::FileError) {
                MessageBoxStorageReporter(m_owner).Report(report);
                return Deselect();
            }
        }
        TitledMessage::Warn(m_owner, NotADiaryMessage(m_session.Path()));
        return Deselect();
    }
    if (!collected.reports.empty()) {
        MessageBoxStorageReporter shown(m_owner);
        for (const StorageReport& report : collected.reports) {
            shown.Report(report);
        }
    }
    if (first.state == FirstEntryProbe::State::NoEntries) {
        m_session.SetNeedsPassword(true);
        return Outcome::NoEntries;
    }
    m_session.SetNeedsPassword(false);

    MessageBoxStorageReporter reporter(m_owner);
    for (;;) {
        CQuillaDlgSec prompt(m_session, m_owner);
        prompt.SetDiaryName(m_session.ShortName());
        if (ModalRunner::Exec(prompt) != QDialog::Accepted) {
            return Deselect();
        }
        if (prompt.PasswordWasReset()) {
            // The reset may have given the diary a new password: compare with that one.
            first = FirstEntryProbe::Read(m_session, &reporter);
            if (first.state != FirstEntryProbe::State::Ok) {
                prompt.ForgetSecrets();
                TitledMessage::Warn(m_owner, FirstEntryProbe::UnreadableMessage());
                return Deselect();
            }
        }
        const bool matches = FirstEntryProbe::PasswordMatches(first.record, prompt.TypedPassword());
        prompt.ForgetSecrets();
        if (matches) {
            break;
        }
        if (!first.damage.isEmpty()) {
            // Not a wrong password: the first entry cannot tell a right one.
            TitledMessage::Warn(m_owner, FirstEntryProbe::DamagedMessage(first.damage));
            return Deselect();
        }
        // The same diary again: a typing slip should not send the user back through Open.
        TitledMessage::Warn(m_owner, WrongPasswordMessage());
    }
    first.record = EntryRecord();
    m_session.MarkOpened();
    // Told here, once the password is given, whichever way the diary was chosen: also the
    // diary remembered from the last run, which is never selected anew.
    if (const QString failed = AutoBackup::OnDiaryOpened(m_session.Path()); !failed.isEmpty()) {
        TitledMessage::Warn(m_owner, failed);
    }
    return Outcome::Opened;
}

void DiaryOpener::Restore(const DiarySession::State& before)
{
    SettingsStore::WriteSettingString(QStringLiteral("shortFile"), before.shortName);
    DiarySession::State shown = before;
    // Its pages fill once its names are back.
    shown.open = false;
    m_session.Restore(shown);
    LoadDiaryNames();
    if (before.open) {
        m_session.MarkOpened();
    }
}

void DiaryOpener::LoadDiaryNames()
{
    MessageBoxStorageReporter reporter(m_owner);
    m_session.LoadNames(&reporter);
}
