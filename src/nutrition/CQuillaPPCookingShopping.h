#pragma once

// The shopping-list page of the nutrition sheet (template 348): the ingredients with an amount
// to fill in, items added by hand on top, and a printout. The list is not stored; it is
// filled at the first showing with a diary and again only by "Reset".

#include "controls/CCustomPropertyPage.h"
#include "nutrition/NutritionTables.h"

class CCustomListCtrl;

class CQuillaPPCookingShopping : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 348,
        kList = 2822,
        kItemName = 2253,
        kAmount = 2824,
        kAdd = 2823,
        kReset = 2095,
        kPrint = 2023,
    };

    explicit CQuillaPPCookingShopping(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    void Fill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddItem();
    void Reset();
    void Print();

    NutritionTables m_tables;
    CCustomListCtrl* m_list = nullptr;
    bool m_notFilled = true;
};
