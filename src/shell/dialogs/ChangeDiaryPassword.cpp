#include "shell/dialogs/ChangeDiaryPassword.h"

#include "appstate/AppState.h"
#include "dialogkit/BusyCursor.h"
#include "storage/CDiaryDatabase.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"

bool ChangeDiaryPassword::Run(QWidget* parent)
{
    if (app::CurrentDiaryPath.isEmpty()) {
        return false;
    }
    MessageBoxStorageReporter reporter(parent);
    const FirstEntryProbe::Result first = FirstEntryProbe::ReadCurrent(&reporter);
    if (first.state == FirstEntryProbe::State::NoEntries) {
        TitledMessage::Inform(parent, QStringLiteral("This diary has no entries yet, so it has no "
                                                     "password to change. The first entry you add "
                                                     "will ask for one."));
        return false;
    }
    if (!app::DiaryLoaded) {
        TitledMessage::Warn(parent, QStringLiteral("Please open the diary with its password before "
                                                   "changing the password."));
        return false;
    }
    CQuillaDlgChangePassword window(parent);
    const int result = ModalRunner::Exec(window);
    if (result != QDialog::Accepted) {
        return false;
    }
    const bool changed = Apply(parent, window.NewPassword());
    window.ForgetSecrets();
    return changed;
}

bool ChangeDiaryPassword::Apply(QWidget* parent, const QString& newPassword)
{
    MessageBoxStorageReporter reporter(parent);
    bool changed = false;
    if (!app::CurrentDiaryPath.isEmpty()) {
        BusyCursor busy;
        DiaryOptions options;
        options.reporter = &reporter;
        CDiaryDatabase db(0, app::CurrentDiaryPath.toStdString(), app::CurrentDiaryExtLoc, options);
        changed = db.ChangePassword(newPassword.toStdString());
    }
    if (changed) {
        TitledMessage::Inform(parent,
                              QStringLiteral("The password has been changed successfully!"));
    } else {
        TitledMessage::Warn(parent, QStringLiteral("The password was not changed!"));
    }
    return changed;
}
