#pragma once

// Changing the open diary's password: every entry gets the new password and its texts are
// protected with the new key, all at once or not at all.

#include <QString>

class DiarySession;
class QWidget;

class ChangeDiaryPassword
{
public:
    // The Tools page's "Change password" (also the navigator's): asks for the new password
    // (CQuillaDlgChangePassword) and changes the session's diary. Nothing happens without a
    // selected diary. The diary must be open (its password was given in this run), else anyone
    // at the desk could take it over; a diary without entries has no password to change, and
    // a read-only one cannot be changed. True when the password was changed.
    static bool Run(QWidget* parent, DiarySession& session);

    // Changes the current diary's password and tells the user the outcome ("The password has
    // been changed successfully!" or, after the storage's own report, "The password was not
    // changed!").
    static bool Apply(QWidget* parent, DiarySession& session, const QString& newPassword);

    static QString ReadOnlyMessage();
};
