#pragma once

// A page of a property sheet: a skinned window built from its template, without a frame,
// whose template caption is its tab's text.

#include "controls/CCustomDialog.h"

class CCustomPropertySheet;

class CCustomPropertyPage : public CCustomDialog
{
    Q_OBJECT
public:
    explicit CCustomPropertyPage(int templateId, int backgroundKind = SkinBackground::kBackAll,
                                 QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    CCustomPropertySheet* Sheet() const { return m_sheet; }

    // The page becomes the shown one; false keeps the previous page.
    virtual bool OnSetActive() { return true; }
    // The page is left (another page chosen, OK or Apply); false keeps it, for example when a
    // value does not check out.
    virtual bool OnKillActive() { return true; }
    // Apply was pressed and every page agreed to be left.
    virtual bool OnApply() { return true; }

    // The sheet's OK and Cancel reach every page through these; by default they do nothing.
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class CCustomPropertySheet;
    CCustomPropertySheet* m_sheet = nullptr;
};
