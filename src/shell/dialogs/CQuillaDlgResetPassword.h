#pragma once

// The reset-password window: shows the reset questions stored with the first entry of the
// session's diary, takes the answers and, when every stored pair is answered exactly,
// lets the user set a new password (CQuillaDlgChangePassword). A diary without a stored
// question and answer can never be reset, nor can one whose first entry is damaged (told, then
// closed with Cancel). Closes with OK once the password was changed.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

class DiarySession;

class CQuillaDlgResetPassword : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 345,
        kQuestion1 = 2802, // 2802..2804, read-only
        kAnswer1 = 2805,   // 2805..2807
        kExplanation = 2808,
    };

    explicit CQuillaDlgResetPassword(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgResetPassword() override;

protected:
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    bool AnswersMatch();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
};
