#pragma once

// The ingredients page of the nutrition sheet (template 332): the ingredient table with its
// values per 100 g, a form whose energy follows the energy rule as it is typed, and the
// hundred default ingredients. Each row carries its ingredient's table position, good only
// while the table is as it was read: a change here or in another window reads it again, and
// Delete refuses rows read from a table that has changed. Nothing that writes is offered while
// the diary is read-only.

#include "controls/CCustomPropertyPage.h"
#include "nutrition/NutritionTables.h"
#include "session/TableStamp.h"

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

    explicit CQuillaPPCookingIngredients(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    void RefreshList();
    void Empty();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyAccess();
    void RecomputeKilocalories();
    void Add();
    void Delete();
    void GenerateDefault();

    NutritionTables m_tables;
    TableStamp m_listStamp;
    CCustomListCtrl* m_list = nullptr;
};
