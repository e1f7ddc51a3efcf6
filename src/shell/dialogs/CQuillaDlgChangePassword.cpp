/*
 * Sets up two masked, centred password boxes capped at the rules' maximum length and checks them
 * on OK. The accepted password is kept until ForgetSecrets, which the destructor also calls.
 */
#include "shell/dialogs/CQuillaDlgChangePassword.h"

#include "shell/dialogs/PasswordRules.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"

#include <QLineEdit>

CQuillaDlgChangePassword::CQuillaDlgChangePassword(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    for (const int id : {kNewBox, kConfirmBox}) {
        if (auto* edit = Control<QLineEdit>(id)) {
            edit->setAlignment(Qt::AlignCenter);
            edit->setEchoMode(QLineEdit::Password);
            edit->setMaxLength(PasswordRules::kMaxChars);
        }
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

CQuillaDlgChangePassword::~CQuillaDlgChangePassword()
{
    ForgetSecrets();
}

void CQuillaDlgChangePassword::ForgetSecrets()
{
    // The characters are overwritten before the string is cleared, and both boxes are emptied as
    // well.
    m_newPassword.fill(QLatin1Char('\0'));
    m_newPassword.clear();
    SetItemText(kNewBox, QString());
    SetItemText(kConfirmBox, QString());
}

void CQuillaDlgChangePassword::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (QWidget* box = Item(kNewBox)) {
        // Runs after the base show, so the new-password box takes the focus once the window is
        // visible.
        box->setFocus(Qt::OtherFocusReason);
    }
}

void CQuillaDlgChangePassword::OnOK()
{
    const QString typed = ItemText(kNewBox);
    const QString confirmation = ItemText(kConfirmBox);
    // The checks run in this order, and each one warns and returns without closing: length of both
    // boxes, then equality, then whether the diary can store the password. The typed text stays in
    // the boxes so it can be corrected.
    if (!PasswordRules::LongEnough(typed) || !PasswordRules::LongEnough(confirmation)) {
        TitledMessage::Warn(this, PasswordRules::TooShortMessage());
        return;
    }
    if (typed != confirmation) {
        TitledMessage::Warn(this, QStringLiteral("The passwords do not match! Please remember "
                                                 "that the passwords are case SeNsItIvE!"));
        return;
    }
    if (!PasswordRules::FitsDiary(typed)) {
        TitledMessage::Warn(this,
                            PasswordRules::UnstorableMessage(QStringLiteral("password"), typed));
        return;
    }
    m_newPassword = typed;
    // The boxes are emptied once the password is copied, before the base OK closes the window.
    SetItemText(kNewBox, QString());
    SetItemText(kConfirmBox, QString());
    CCustomDialog::OnOK();
}
