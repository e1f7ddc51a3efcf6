#include "nutrition/CQuillaPSCooking.h"

#include "nutrition/CQuillaPPCookingCalculator.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingDaily.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPPCookingShopping.h"

CQuillaPSCooking::CQuillaPSCooking(QWidget* parent)
    : CCustomPropertySheet(QStringLiteral("Nutrition"), parent, false),
      m_cookbook(new CQuillaPPCookingCookbook), m_ingredients(new CQuillaPPCookingIngredients),
      m_daily(new CQuillaPPCookingDaily), m_shopping(new CQuillaPPCookingShopping),
      m_calculator(new CQuillaPPCookingCalculator)
{
    setAccessibleName(QStringLiteral("Nutrition"));
    SetBackground(SkinBackground::kBackAll, false);
    AddPage(m_cookbook);
    AddPage(m_ingredients);
    AddPage(m_daily);
    AddPage(m_shopping);
    AddPage(m_calculator);
}
