/*
 * Builds the nutrition sheet with one page object per tab. The four diary pages share the sheet's
 * session, and the calculator takes none.
 */
#include "nutrition/CQuillaPSCooking.h"

#include "nutrition/CQuillaPPCookingCalculator.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingDaily.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPPCookingShopping.h"

CQuillaPSCooking::CQuillaPSCooking(DiarySession& session, QWidget* parent)
    : CCustomPropertySheet(QStringLiteral("Nutrition"), parent, false),
      m_cookbook(new CQuillaPPCookingCookbook(session)),
      m_ingredients(new CQuillaPPCookingIngredients(session)),
      m_daily(new CQuillaPPCookingDaily(session)),
      m_shopping(new CQuillaPPCookingShopping(session)),
      m_calculator(new CQuillaPPCookingCalculator)
{
    setAccessibleName(QStringLiteral("Nutrition"));
    SetBackground(SkinBackground::kBackAll, false);
    // The order of the AddPage calls sets the tab order and must match the Tab enum, running from
    // kCookbook at 0 to kCalculator at 4.
    AddPage(m_cookbook);
    AddPage(m_ingredients);
    AddPage(m_daily);
    AddPage(m_shopping);
    AddPage(m_calculator);
}
