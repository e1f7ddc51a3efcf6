#include "shell/DiaryOpener.h"

#include "appstate/AppState.h"
#include "storage/CDiaryDatabase.h"
#include "tools/CQuillaDlgNewDiary.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "shell/ModulePages.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

using quilla::platform::FileDialog;
using quilla::platform::SettingsStore;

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

DiaryOpener::DiaryOpener(QWidget* owner, ModulePages& pages) : m_owner(owner), m_pages(pages)
{
}

void DiaryOpener::Select(const QString& path, std::uint16_t extLoc, const QString& shortName)
{
    m_pages.EmptyAndDisableEntries();
    app::CurrentDiaryPath = path;
    app::CurrentDiaryExtLoc = extLoc;
    SettingsStore::WriteSettingString(QStringLiteral("shortFile"), shortName);
}

bool DiaryOpener::ChooseDiaryFile()
{
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Open an existing diary file");
    request.filter = QStringLiteral("Quilla Suite v3.x files (*.qli)|*.qli||");
    request.defaultExtension = QStringLiteral("qli");
    request.initialName = QStringLiteral("*.qli");
    request.mustExist = true;
    const auto chosen = FileDialog::OpenFile(m_owner, request);
    if (!chosen) {
        return false;
    }
    Select(chosen->path, ExtLocFrom(chosen->extensionOffset),
           QFileInfo(chosen->path).completeBaseName());
    return true;
}

bool DiaryOpener::SelectDiaryFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        TitledMessage::Warn(m_owner, QStringLiteral("The diary file \"%1\" could not be found.")
                                         .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    Select(path, ExtLocFrom(FileDialog::ExtensionOffset(path)), file.completeBaseName());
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
    app::CurrentDiaryPath = SettingsStore::ReadSettingString(QStringLiteral("DiaryFile"));
    app::CurrentDiaryExtLoc = ExtLocFrom(SettingsStore::ReadSettingInt(QStringLiteral("ExtLoc")));
}

bool DiaryOpener::CreateDiary()
{
    CQuillaDlgNewDiary create(m_owner);
    if (ModalRunner::Exec(create) != QDialog::Accepted) {
        return false;
    }
    Select(create.IndexPath(), create.ExtensionOffset(), create.DiaryName());
    return true;
}

DiaryOpener::Outcome DiaryOpener::Deselect()
{
    app::CurrentDiaryPath.clear();
    app::DiaryLoaded = false;
    app::NewDiaryNeedsPassword = false;
    return Outcome::NotOpened;
}

DiaryOpener::Outcome DiaryOpener::UnlockDiary()
{
    LoadDiaryNames(m_owner);
    app::DiaryLoaded = false;

    MessageBoxStorageReporter reporter(m_owner);
    FirstEntryProbe::Result first = FirstEntryProbe::ReadCurrent(&reporter);
    if (first.state == FirstEntryProbe::State::NoEntries) {
        app::NewDiaryNeedsPassword = true;
        return Outcome::NoEntries;
    }
    app::NewDiaryNeedsPassword = false;
    if (first.state != FirstEntryProbe::State::Ok) {
        TitledMessage::Warn(m_owner, FirstEntryProbe::UnreadableMessage());
        return Deselect();
    }

    CQuillaDlgSec prompt(m_owner);
    prompt.SetDiaryName(SettingsStore::ReadSettingString(QStringLiteral("shortFile")));
    if (ModalRunner::Exec(prompt) != QDialog::Accepted) {
        return Deselect();
    }
    if (prompt.PasswordWasReset()) {
        // The reset may have given the diary a new password: compare with that one.
        first = FirstEntryProbe::ReadCurrent(&reporter);
        if (first.state != FirstEntryProbe::State::Ok) {
            prompt.ForgetSecrets();
            TitledMessage::Warn(m_owner, FirstEntryProbe::UnreadableMessage());
            return Deselect();
        }
    }
    const bool matches = FirstEntryProbe::PasswordMatches(first.record, prompt.TypedPassword());
    prompt.ForgetSecrets();
    first.record = EntryRecord();
    if (!matches) {
        TitledMessage::Warn(m_owner, WrongPasswordMessage());
        return Deselect();
    }
    m_pages.EnableAndFillEntries();
    app::DiaryLoaded = true;
    return Outcome::Opened;
}

void DiaryOpener::LoadDiaryNames(QWidget* owner)
{
    if (!app::CurrentDiaryPath.isEmpty()) {
        // Only read: a diary that is gone must not be made again by looking at its names.
        MessageBoxStorageReporter reporter(owner);
        DiaryOptions options;
        options.readOnly = true;
        options.reporter = &reporter;
        CDiaryDatabase db(0, app::CurrentDiaryPath.toStdString(), app::CurrentDiaryExtLoc, options);
        if (db.ReadConfig()) {
            for (auto& text : app::ShortcutTexts) {
                text.clear();
            }
            for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
                app::ShortcutTexts[static_cast<std::size_t>(i)] =
                    QString::fromStdString(db.config.ShortcutText(i))
                        .left(static_cast<int>(DiaryConfig::kShortcutSize));
            }
        }
    }
    static const std::array<const char*, 6> kPainKinds = {"Shooting", "Stabbing", "Burning",
                                                          "Numbness", "Aching",   "Pinning"};
    app::PainKindNames[0].clear();
    for (std::size_t i = 0; i < kPainKinds.size(); ++i) {
        app::PainKindNames[i + 1] = QLatin1String(kPainKinds[i]);
    }
}
