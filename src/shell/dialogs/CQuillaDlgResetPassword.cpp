/*
 * Lets a user who forgot the diary password set a new one by answering the reset questions stored
 * with the first entry. The constructor fills the question boxes from FirstEntryProbe. OnOK
 * refuses a damaged first entry, then compares the typed answers through a read-only storage
 * handle in AnswersMatch. It then runs CQuillaDlgChangePassword and applies the result with
 * ChangeDiaryPassword. The dialog accepts only when the change was applied, and the answer boxes
 * are emptied when it is destroyed.
 */
#include "shell/dialogs/CQuillaDlgResetPassword.h"

#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/ChangeDiaryPassword.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "shell/dialogs/PasswordRules.h"
#include "storage/CDiaryDatabase.h"

#include <QLineEdit>

CQuillaDlgResetPassword::CQuillaDlgResetPassword(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    for (int i = 0; i < 3; ++i) {
        if (auto* answer = Control<QLineEdit>(kAnswer1 + i)) {
            answer->setMaxLength(PasswordRules::kMaxChars);
        }
    }
    // Questions are shown only when a diary is selected and its first entry reads as Ok; otherwise
    // the question boxes keep their initial text.
    if (m_session.IsSelected()) {
        MessageBoxStorageReporter reporter(parent);
        const FirstEntryProbe::Result first = FirstEntryProbe::Read(m_session, &reporter);
        if (first.state == FirstEntryProbe::State::Ok) {
            const std::array<QString, 3> questions = FirstEntryProbe::Questions(first.record);
            for (int i = 0; i < 3; ++i) {
                SetItemText(kQuestion1 + i, questions[static_cast<std::size_t>(i)]);
            }
        }
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

CQuillaDlgResetPassword::~CQuillaDlgResetPassword()
{
    for (int i = 0; i < 3; ++i) {
        SetItemText(kAnswer1 + i, QString());
    }
}

void CQuillaDlgResetPassword::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (QWidget* answer = Item(kAnswer1)) {
        answer->setFocus(Qt::OtherFocusReason);
    }
}

bool CQuillaDlgResetPassword::AnswersMatch()
{
    if (!m_session.IsSelected()) {
        return false;
    }
    std::array<std::string, 3> typed;
    for (int i = 0; i < 3; ++i) {
        const QString answer = ItemText(kAnswer1 + i);
        // A character the diary cannot hold would be compared as "?".
        if (!PasswordRules::FitsDiary(answer)) {
            return false;
        }
        typed[static_cast<std::size_t>(i)] = answer.toStdString();
    }
    MessageBoxStorageReporter reporter(this);
    DiaryOptions options;
    // Read-only options suffice because the comparison only reads the first entry.
    options.readOnly = true;
    options.reporter = &reporter;
    CDiaryDatabase db = m_session.Storage(options);
    // The first entry must load before its stored answers can be compared with the three typed
    // ones.
    return db.FirstEntry(true) && db.RecoveryAnswersMatch(typed);
}

void CQuillaDlgResetPassword::OnOK()
{
    // A damaged first entry is never reset: its texts, protected anew, would be lost for good.
    MessageBoxStorageReporter reporter(this);
    if (const FirstEntryProbe::Result first = FirstEntryProbe::Read(m_session, &reporter);
        first.state == FirstEntryProbe::State::Ok && !first.damage.isEmpty()) {
        TitledMessage::Warn(this, FirstEntryProbe::DamagedMessage(first.damage));
        reject();
        return;
    }
    if (!AnswersMatch()) {
        TitledMessage::Warn(this, QStringLiteral("The answers do not match!"));
        return;
    }
    TitledMessage::Inform(this, QStringLiteral("You can now change your password!"));
    CQuillaDlgChangePassword change(this);
    const int result = ModalRunner::Exec(change);
    // The change window gave the main shortcuts back when it closed; this window is still open, so
    // they are switched off again.
    app::MainShortcutsEnabled = false;
    if (result != QDialog::Accepted) {
        return;
    }
    const bool changed = ChangeDiaryPassword::Apply(this, m_session, change.NewPassword());
    // The change window's new password is dropped whether or not Apply succeeded; if Apply failed,
    // this window stays open for another try.
    change.ForgetSecrets();
    if (changed) {
        CCustomDialog::OnOK();
    }
}
