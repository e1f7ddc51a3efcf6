/*
 * Declares the nutrition property sheet and accessors that hand out each of its five pages, so
 * callers can reach a page directly instead of searching the sheet.
 */
#pragma once

// The nutrition sheet: five pages (cookbook, ingredients, daily calories, shopping list,
// units calculator) shown inside the nutrition module page, without buttons.

#include "controls/CCustomPropertySheet.h"

class CQuillaPPCookingCookbook;
class CQuillaPPCookingIngredients;
class CQuillaPPCookingDaily;
class CQuillaPPCookingShopping;
class CQuillaPPCookingCalculator;
class DiarySession;

class CQuillaPSCooking : public CCustomPropertySheet
{
    Q_OBJECT
public:
    // These indexes follow the order of the AddPage calls in the constructor. Reordering one
    // without the other points callers at the wrong page.
    enum Tab { kCookbook = 0, kIngredients, kDaily, kShopping, kCalculator };

    explicit CQuillaPSCooking(DiarySession& session, QWidget* parent = nullptr);

    CQuillaPPCookingCookbook* Cookbook() const { return m_cookbook; }
    CQuillaPPCookingIngredients* Ingredients() const { return m_ingredients; }
    CQuillaPPCookingDaily* Daily() const { return m_daily; }
    CQuillaPPCookingShopping* Shopping() const { return m_shopping; }
    CQuillaPPCookingCalculator* Calculator() const { return m_calculator; }

private:
    // All five are set only in the constructor's initializer list, so each accessor returns the
    // page that was added under its tab.
    CQuillaPPCookingCookbook* m_cookbook;
    CQuillaPPCookingIngredients* m_ingredients;
    CQuillaPPCookingDaily* m_daily;
    CQuillaPPCookingShopping* m_shopping;
    CQuillaPPCookingCalculator* m_calculator;
};
