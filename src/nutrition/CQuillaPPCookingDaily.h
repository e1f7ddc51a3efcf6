#pragma once

// The daily-calories page of the nutrition sheet (template 331): every ingredient and every
// recipe with a check box and an amount in grams; the result line adds up what the ticked
// rows contain. The list is rebuilt, unticked, each time the page is shown, and when the
// ingredients or recipes change elsewhere (its rows stand for their table positions).

#include "controls/CCustomPropertyPage.h"
#include "nutrition/NutritionTables.h"
#include "session/TableStamp.h"

class CCustomListCtrl;

class CQuillaPPCookingDaily : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 331, kList = 2168, kResult = 2240 };
    static constexpr int kAmountColumn = 5;

    explicit CQuillaPPCookingDaily(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    int IngredientRows() const { return m_ingredients; }
    int RecipeRows() const { return m_recipes; }
    void Fill();
    void Compute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool RowsCurrent() const;

    NutritionTables m_tables;
    TableStamp m_ingredientStamp;
    TableStamp m_recipeStamp;
    CCustomListCtrl* m_list = nullptr;
    int m_ingredients = 0;
    int m_recipes = 0;
    bool m_filling = false;
};
