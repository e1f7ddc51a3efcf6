#include "entries/EntriesModule.h"

#include "entries/CQuillaDlgDiary.h"
#include "modulekit/ModuleRegistry.h"

void RegisterEntriesModule()
{
    ModuleRegistry::RegisterPage(
        PageSlot::Diary, [](QWidget* host) -> CCustomDialog* { return new CQuillaDlgDiary(host); });
}
