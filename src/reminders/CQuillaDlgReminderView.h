#pragma once

// The current reminders (template 324): a modal window listing the reminders of the due
// list, which sounds the chosen wave file or a beep as it opens. The main window's shortcut
// keys are off while it exists.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

class CCustomListCtrl;
class DiarySession;

class CQuillaDlgReminderView : public CCustomDialog
{
    Q_OBJECT
public:
    enum { IDD = 324, kList = 2163, kPrint = 2831 };

    explicit CQuillaDlgReminderView(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void Sound();
    void Print();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    CCustomListCtrl* m_list = nullptr;
    QWidget* m_over = nullptr;
    bool m_opened = false;
};
