#include "nutrition/NutritionModule.h"

#include "modulekit/ModuleRegistry.h"
#include "nutrition/CQuillaDlgCooking.h"

void RegisterNutritionModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Nutrition,
                                 [](QWidget* host) { return new CQuillaDlgCooking(host); });
}
