/*
 * Asks for a diary's password and, in new-password mode, also collects the confirmation and reset
 * questions through CQuillaDlgSecConfirm. showEvent decides between opening and creating, enables
 * the buttons to match and dismisses the start-up splash once. OnOK validates the typed password
 * and keeps it in m_typedPassword; the caller compares it and then calls ForgetSecrets. The reset
 * button runs CQuillaDlgResetPassword and records that it did.
 */
#include "shell/dialogs/CQuillaDlgSec.h"

#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "shell/dialogs/CQuillaDlgResetPassword.h"
#include "shell/dialogs/CQuillaDlgSecConfirm.h"
#include "shell/dialogs/PasswordRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

std::function<void()>& SplashDismisser()
{
    // A function-local static, so the dismisser set once at start-up is seen by every prompt made
    // later.
    static std::function<void()> dismiss;
    return dismiss;
}

// Focus once more after the opening animation, so that typing goes to the password box.
constexpr int kRefocusMs = 250;

} // namespace

CQuillaDlgSec::CQuillaDlgSec(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    for (const int id : {kNameBox, kPasswordBox}) {
        if (auto* edit = Control<QLineEdit>(id)) {
            edit->setAlignment(Qt::AlignCenter);
        }
    }
    if (auto* password = Control<QLineEdit>(kPasswordBox)) {
        password->setEchoMode(QLineEdit::Password);
        password->setMaxLength(PasswordRules::kMaxChars);
    }
    OnCommand(kResetButton, [this] { OnResetPassword(); });
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

CQuillaDlgSec::~CQuillaDlgSec()
{
    ForgetSecrets();
}

void CQuillaDlgSec::SetSplashDismisser(std::function<void()> dismiss)
{
    SplashDismisser() = std::move(dismiss);
}

void CQuillaDlgSec::ForgetSecrets()
{
    // Each string is filled with zeros before it is emptied, and the password box is cleared as
    // well, so every place that held typed text ends empty.
    m_typedPassword.fill(QLatin1Char('\0'));
    m_typedPassword.clear();
    for (QString& answer : m_answers) {
        answer.fill(QLatin1Char('\0'));
        answer.clear();
    }
    if (auto* password = Control<QLineEdit>(kPasswordBox)) {
        password->clear();
    }
}

void CQuillaDlgSec::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // An empty diary name counts as creating, like new-password mode: Cancel and Reset Password
    // are disabled, so the prompt can only be closed with OK.
    const bool creating = m_newPasswordMode || m_diaryName.isEmpty();
    SetItemText(kNameBox, creating ? QStringLiteral("You are creating a new diary") : m_diaryName);
    for (const int id : {static_cast<int>(kIdCancel), static_cast<int>(kResetButton)}) {
        if (QWidget* button = Item(id)) {
            button->setEnabled(!creating);
        }
    }
    // Applied after the loop, so a read-only diary keeps Reset disabled even when an existing
    // diary is being opened.
    if (QWidget* reset = Item(kResetButton); reset != nullptr && m_session.IsReadOnly()) {
        reset->setEnabled(false);
    }
    raise();
    activateWindow();
    FocusPassword();
    QTimer::singleShot(kRefocusMs, this, [this] { FocusPassword(); });
    if (app::SplashShown) {
        // The flag is cleared before the dismisser runs, so a later show of this or another prompt
        // does not try to remove the splash again.
        app::SplashShown = false;
        if (SplashDismisser()) {
            SplashDismisser()();
        }
    }
}

void CQuillaDlgSec::FocusPassword()
{
    if (QWidget* password = Item(kPasswordBox)) {
        password->setFocus(Qt::OtherFocusReason);
    }
}

void CQuillaDlgSec::OnOK()
{
    auto* box = Control<QLineEdit>(kPasswordBox);
    const QString typed = box != nullptr ? box->text() : QString();
    // Length is checked before FitsDiary, so a short password with unstorable characters gets only
    // the too-short message.
    if (!PasswordRules::LongEnough(typed)) {
        TitledMessage::Warn(this, PasswordRules::TooShortMessage());
        FocusPassword();
        return;
    }
    if (!PasswordRules::FitsDiary(typed)) {
        TitledMessage::Warn(this,
                            PasswordRules::UnstorableMessage(QStringLiteral("password"), typed));
        FocusPassword();
        return;
    }
    if (m_newPasswordMode) {
        CQuillaDlgSecConfirm confirm(this);
        const int result = ModalRunner::Exec(confirm);
        // The confirmation window gave the shortcuts back when it closed; this one still runs.
        app::MainShortcutsEnabled = false;
        if (result != QDialog::Accepted) {
            // Without a confirmed password and a reset question the diary gets no password.
            FocusPassword();
            return;
        }
        // The confirmation window checked the confirmation's length but not that it equals the
        // typed password, so equality is tested here.
        if (confirm.Confirmation() != typed) {
            TitledMessage::Warn(this, QStringLiteral("The passwords do not match!"));
            FocusPassword();
            return;
        }
        m_questions = confirm.Questions();
        m_answers = confirm.Answers();
    }
    // The box is emptied once the password is copied, so the text remains only in m_typedPassword
    // until ForgetSecrets.
    m_typedPassword = typed;
    if (box != nullptr) {
        box->clear();
    }
    m_session.SetFirstPromptClosed();
    CCustomDialog::OnOK();
}

void CQuillaDlgSec::OnCancel()
{
    m_session.SetFirstPromptClosed();
    CCustomDialog::OnCancel();
}

void CQuillaDlgSec::OnResetPassword()
{
    {
        // A read-only diary cannot take a new password, so the action stops here even when it is
        // invoked.
        if (m_session.IsReadOnly()) {
            return;
        }
        CQuillaDlgResetPassword reset(m_session, this);
        ModalRunner::Exec(reset);
    }
    // The reset window, ended by the block above, gave the main shortcuts back; this prompt is
    // still open, so they are suspended again.
    app::MainShortcutsEnabled = false;
    // Set whatever the reset's outcome, even a cancel, so the caller knows to read the first entry
    // again.
    m_passwordWasReset = true;
    FocusPassword();
}
