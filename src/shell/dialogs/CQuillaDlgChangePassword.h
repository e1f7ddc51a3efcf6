#pragma once

// The change-password window: the new password twice. It only asks; the caller changes the
// diary (ChangeDiaryPassword, the reset window).

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

class CQuillaDlgChangePassword : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 315,
        kNewBox = 2367,
        kConfirmBox = 2368,
        kNewLabel = 2641,
        kConfirmLabel = 2642,
    };

    explicit CQuillaDlgChangePassword(QWidget* parent = nullptr);
    ~CQuillaDlgChangePassword() override;

    // After OK.
    QString NewPassword() const { return m_newPassword; }
    void ForgetSecrets();

protected:
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    app::ShortcutSuspension m_suspension;
    QString m_newPassword;
};
