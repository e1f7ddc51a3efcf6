#pragma once

// The nutrition module page (template 317), module page 5: the nutrition sheet over the whole
// page. Showing the page brings the cookbook up to date with the diary.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"

class CQuillaPSCooking;

class CQuillaDlgCooking : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum { IDD = 317, kSheetPlace = 2378 };

    explicit CQuillaDlgCooking(QWidget* parent = nullptr);

    CQuillaPSCooking* Sheet() const { return m_sheet; }

    // ModulePage
    void EnableAndFill() override;
    void EmptyAndDisable() override;
    void SelectTab(int tab) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CQuillaPSCooking* m_sheet;
};
