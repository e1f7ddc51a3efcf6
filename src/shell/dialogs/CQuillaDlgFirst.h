#pragma once

// The first-time help page (module page 0): an embedded help view. The main window tells it
// the page shown before it (SetLastPage after each page change); when it becomes visible it
// shows that module's help, or the first-time help when no diary is open, so pressing a
// module button a second time shows the help of the module just left. F1 opens the
// first-time help in the help viewer.

#include "controls/CCustomDialog.h"

class CCustomHHCtrl;
class DiarySession;

class CQuillaDlgFirst : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 320,
        kHelpFrame = 2785,
        kHelpCommand = 57670,
    };

    explicit CQuillaDlgFirst(const DiarySession& session, QWidget* parent = nullptr);

    void SetLastPage(int page) { m_lastPage = page; }
    int LastPage() const { return m_lastPage; }
    // The view in place of the frame, or nullptr when it could not be made.
    CCustomHHCtrl* HelpView() const { return m_view; }

    // "hlpDiary.html" for 1 ... "hlpTools.html" for 7, "hlpFirstTime.html" for anything else.
    static QString TopicForPage(int page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CCustomHHCtrl* m_view = nullptr;
    const DiarySession& m_session;
    int m_lastPage = 0;
};
