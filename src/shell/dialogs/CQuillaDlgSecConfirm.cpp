/*
 * Collects the new password a second time, plus up to three reset question and answer pairs, for
 * the password prompt. OnOK checks the confirmation's length and that every question and answer
 * can be stored. It then clears the incomplete pairs and accepts only when at least one pair is
 * complete. The prompt reads the results through Confirmation, Questions and Answers and checks
 * equality with the first password itself.
 */
#include "shell/dialogs/CQuillaDlgSecConfirm.h"

#include "shell/dialogs/PasswordRules.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"

#include <QLineEdit>

CQuillaDlgSecConfirm::CQuillaDlgSecConfirm(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    if (auto* confirm = Control<QLineEdit>(kConfirmBox)) {
        confirm->setAlignment(Qt::AlignCenter);
        confirm->setEchoMode(QLineEdit::Password);
        confirm->setMaxLength(PasswordRules::kMaxChars);
    }
    for (int i = 0; i < 3; ++i) {
        for (const int id : {kQuestion1 + i, kAnswer1 + i}) {
            if (auto* edit = Control<QLineEdit>(id)) {
                edit->setMaxLength(PasswordRules::kMaxChars);
            }
        }
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

CQuillaDlgSecConfirm::~CQuillaDlgSecConfirm()
{
    // The caller must read Confirmation and Answers before this window is destroyed, because these
    // boxes are emptied here; the question boxes are left as they are.
    for (int i = 0; i < 3; ++i) {
        SetItemText(kAnswer1 + i, QString());
    }
    SetItemText(kConfirmBox, QString());
}

void CQuillaDlgSecConfirm::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (QWidget* confirm = Item(kConfirmBox)) {
        confirm->setFocus(Qt::OtherFocusReason);
    }
}

QString CQuillaDlgSecConfirm::Confirmation() const
{
    return ItemText(kConfirmBox);
}

std::array<QString, 3> CQuillaDlgSecConfirm::Questions() const
{
    return {ItemText(kQuestion1), ItemText(kQuestion1 + 1), ItemText(kQuestion1 + 2)};
}

std::array<QString, 3> CQuillaDlgSecConfirm::Answers() const
{
    return {ItemText(kAnswer1), ItemText(kAnswer1 + 1), ItemText(kAnswer1 + 2)};
}

void CQuillaDlgSecConfirm::OnOK()
{
    if (!PasswordRules::LongEnough(Confirmation())) {
        TitledMessage::Warn(this, PasswordRules::TooShortMessage());
        return;
    }
    // Every box is checked before any pair is cleared, so unstorable text even in an incomplete
    // pair stops the dialog.
    for (int i = 0; i < 3; ++i) {
        const QString question = ItemText(kQuestion1 + i);
        const QString answer = ItemText(kAnswer1 + i);
        if (!PasswordRules::FitsDiary(question)) {
            TitledMessage::Warn(this, PasswordRules::UnstorableMessage(
                                          QStringLiteral("question %1").arg(i + 1), question));
            return;
        }
        if (!PasswordRules::FitsDiary(answer)) {
            TitledMessage::Warn(this, PasswordRules::UnstorableMessage(
                                          QStringLiteral("answer %1").arg(i + 1), answer));
            return;
        }
    }
    int full = 0;
    // A pair missing either half is cleared in both boxes, so Questions and Answers return it as
    // two empty strings. For example, question 1 without an answer plus a full pair 2 gives full =
    // 1, and the dialog accepts with pair 1 empty.
    for (int i = 0; i < 3; ++i) {
        if (ItemText(kQuestion1 + i).isEmpty() || ItemText(kAnswer1 + i).isEmpty()) {
            SetItemText(kQuestion1 + i, QString());
            SetItemText(kAnswer1 + i, QString());
        } else {
            ++full;
        }
    }
    if (full == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must provide at least one full pair of "
                                                 "question and answer!"));
        return;
    }
    CCustomDialog::OnOK();
}
