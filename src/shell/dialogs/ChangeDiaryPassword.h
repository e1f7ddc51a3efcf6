#pragma once

// Changing the open diary's password: every entry gets the new password and its texts are
// protected with the new key, all at once or not at all.

#include <QString>

class QWidget;

class ChangeDiaryPassword
{
public:
    // The Tools page's "Change password" (also the navigator's): asks for the new password
    // (CQuillaDlgChangePassword) and changes app::CurrentDiaryPath. Nothing happens without a
    // selected diary. The diary must be open (app::DiaryLoaded: its password was given in this
    // run), else anyone at the desk could take it over; a diary without entries has no
    // password to change. True when the password was changed.
    static bool Run(QWidget* parent);

    // Changes the current diary's password and tells the user the outcome ("The password has
    // been changed successfully!" or, after the storage's own report, "The password was not
    // changed!").
    static bool Apply(QWidget* parent, const QString& newPassword);
};
