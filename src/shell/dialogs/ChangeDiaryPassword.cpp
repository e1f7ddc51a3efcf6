/*
 * Runs the change-password command for the session's diary and reports each outcome in a message
 * box. Run checks its conditions in a fixed order: a selected diary, not read-only, at least one
 * entry, opened with its password. Only then does it show the modal new-password window. Apply
 * then builds the storage with a message-box reporter, so any storage failure is shown before the
 * final success or failure message.
 */
#include "shell/dialogs/ChangeDiaryPassword.h"

#include "dialogkit/BusyCursor.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "session/DiarySession.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "storage/CDiaryDatabase.h"

QString ChangeDiaryPassword::ReadOnlyMessage()
{
    return QStringLiteral("This diary is open read-only, so its password cannot be changed.");
}

bool ChangeDiaryPassword::Run(QWidget* parent, DiarySession& session)
{
    if (!session.IsSelected()) {
        return false;
    }
    if (session.IsReadOnly()) {
        TitledMessage::Warn(parent, ReadOnlyMessage());
        return false;
    }
    MessageBoxStorageReporter reporter(parent);
    // The probe only stops the command when the diary has no entries. An Unreadable or Ok result
    // goes on to the open check below.
    const FirstEntryProbe::Result first = FirstEntryProbe::Read(session, &reporter);
    // This check comes before the open check, so a diary without entries gets the no-password
    // message instead of being asked for a password it does not have.
    if (first.state == FirstEntryProbe::State::NoEntries) {
        TitledMessage::Inform(parent, QStringLiteral("This diary has no entries yet, so it has no "
                                                     "password to change. The first entry you add "
                                                     "will ask for one."));
        return false;
    }
    if (!session.IsOpen()) {
        TitledMessage::Warn(parent, QStringLiteral("Please open the diary with its password before "
                                                   "changing the password."));
        return false;
    }
    CQuillaDlgChangePassword window(parent);
    const int result = ModalRunner::Exec(window);
    if (result != QDialog::Accepted) {
        return false;
    }
    // The new password is read from the window before ForgetSecrets runs. ForgetSecrets runs
    // whether Apply succeeded or not.
    const bool changed = Apply(parent, session, window.NewPassword());
    window.ForgetSecrets();
    return changed;
}

bool ChangeDiaryPassword::Apply(QWidget* parent, DiarySession& session, const QString& newPassword)
{
    MessageBoxStorageReporter reporter(parent);
    bool changed = false;
    // Apply is public and can be called without Run, so it repeats the selection and read-only
    // checks. If either fails, the user sees only the failure warning.
    if (session.IsSelected() && !session.IsReadOnly()) {
        // The busy cursor and the database object live only inside this block, so both end before
        // the outcome message appears.
        BusyCursor busy;
        DiaryOptions options;
        options.reporter = &reporter;
        CDiaryDatabase db = session.Storage(options);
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
