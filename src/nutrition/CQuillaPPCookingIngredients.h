#pragma once

// The ingredients page of the nutrition sheet (template 332): the ingredient table with its
// values per 100 g, a form whose energy follows the energy rule as it is typed, and the
// hundred default ingredients.

#include "controls/CCustomPropertyPage.h"

class CCustomListCtrl;

class CQuillaPPCookingIngredients : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 332,
        kName = 2250,
        kFat = 2249,
        kCarbohydrate = 2248,
        kProtein = 2251,
        kKilocalories = 2247,
        kAdd = 2026,
        kDelete = 2052,
        kGenerateDefault = 2060,
        kList = 2321,
    };

    explicit CQuillaPPCookingIngredients(QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    void RefreshList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RecomputeKilocalories();
    void Add();
    void Delete();
    void GenerateDefault();

    CCustomListCtrl* m_list = nullptr;
};
