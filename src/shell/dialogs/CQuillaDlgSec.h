#pragma once

// The password prompt: asked when a diary is opened and, in new-password mode, when the first
// entry of a diary without a password is created. The caller sets the mode and the diary's
// name, runs it modally and on OK reads what was typed; comparing the password with the
// diary's is the caller's job (FirstEntryProbe::PasswordMatches):
//
//     CQuillaDlgSec prompt(session, mainWindow);
//     prompt.SetDiaryName(session.ShortName());
//     if (ModalRunner::Exec(prompt) == QDialog::Accepted) {
//         if (prompt.PasswordWasReset()) ...read the first entry again...
//         compare prompt.TypedPassword(); then prompt.ForgetSecrets();
//     }
//
// In new-password mode OK also asks for the confirmation and the reset questions
// (CQuillaDlgSecConfirm) and gives them in Questions() and Answers(). "Reset Password" runs
// CQuillaDlgResetPassword on the session's diary (not offered for a read-only one, which
// cannot take a new password). Closing the prompt by either button tells the session that the
// first prompt was closed; while the prompt exists the main window's shortcuts are suspended.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

#include <array>
#include <functional>

class DiarySession;

class CQuillaDlgSec : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 325,
        kFrame = 2632,
        kNameBox = 2172,
        kPasswordBox = 2366,
        kResetButton = 2827,
    };

    explicit CQuillaDlgSec(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgSec() override;

    // Set before showing.
    void SetNewPasswordMode(bool on) { m_newPasswordMode = on; }
    bool NewPasswordMode() const { return m_newPasswordMode; }
    void SetDiaryName(const QString& name) { m_diaryName = name; }
    QString DiaryName() const { return m_diaryName; }

    // Read after OK.
    QString TypedPassword() const { return m_typedPassword; }
    const std::array<QString, 3>& Questions() const { return m_questions; }
    const std::array<QString, 3>& Answers() const { return m_answers; }
    // "Reset Password" was used (whatever its outcome): the diary's password may have changed.
    bool PasswordWasReset() const { return m_passwordWasReset; }
    // Drops the typed password and answers once the caller has used them.
    void ForgetSecrets();

    // What removes the splash window when the prompt appears while it still shows (start-up
    // installs it; the prompt clears app::SplashShown first).
    static void SetSplashDismisser(std::function<void()> dismiss);

protected:
    void OnOK() override;
    void OnCancel() override;
    void showEvent(QShowEvent* event) override;

private:
    void OnResetPassword();
    void FocusPassword();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    bool m_newPasswordMode = false;
    QString m_diaryName;
    QString m_typedPassword;
    std::array<QString, 3> m_questions;
    std::array<QString, 3> m_answers;
    bool m_passwordWasReset = false;
};
