#pragma once

// The nutrition module page (template 317), module page 5: the nutrition sheet over the whole
// page. Showing the page brings the cookbook up to date with the diary; it fills and empties
// with the session's diary.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"

class CQuillaPSCooking;
class DiarySession;

class CQuillaDlgCooking : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum { IDD = 317, kSheetPlace = 2378 };

    explicit CQuillaDlgCooking(DiarySession& session, QWidget* parent = nullptr);

    CQuillaPSCooking* Sheet() const { return m_sheet; }

    // ModulePage
    void SelectTab(int tab) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void Empty();

    CQuillaPSCooking* m_sheet;
};
