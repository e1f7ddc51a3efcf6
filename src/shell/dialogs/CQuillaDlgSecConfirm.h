#pragma once

// The new-password window, shown by the password prompt in new-password mode: the password
// once more, and up to three reset questions with their answers, of which at least one pair
// must be complete. A pair with only a question or only an answer is cleared.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

#include <array>

class CQuillaDlgSecConfirm : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 326,
        kConfirmBox = 2254,
        kQuestion1 = 2802, // 2802..2804
        kAnswer1 = 2805,   // 2805..2807
        kExplanation = 2809,
        kFrame = 2816,
    };

    explicit CQuillaDlgSecConfirm(QWidget* parent = nullptr);
    ~CQuillaDlgSecConfirm() override;

    QString Confirmation() const;
    // After "Confirm": the pairs, the incomplete ones cleared.
    std::array<QString, 3> Questions() const;
    std::array<QString, 3> Answers() const;

protected:
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    app::ShortcutSuspension m_suspension;
};
