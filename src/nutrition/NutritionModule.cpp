#include "nutrition/NutritionModule.h"

#include "modulekit/ModuleRegistry.h"
#include "nutrition/CQuillaDlgCooking.h"

// Registers a factory that the registry calls with a host widget and a session to build the
// nutrition dialog.
void RegisterNutritionModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Nutrition, [](QWidget* host, DiarySession& session) {
        return new CQuillaDlgCooking(session, host);
    });
}
