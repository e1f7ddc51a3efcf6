/*
 * Registers the diary page with the module registry as a factory that builds a CQuillaDlgDiary on
 * the given host and session.
 */
#include "entries/EntriesModule.h"

#include "entries/CQuillaDlgDiary.h"
#include "modulekit/ModuleRegistry.h"

void RegisterEntriesModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Diary,
                                 [](QWidget* host, DiarySession& session) -> CCustomDialog* {
                                     return new CQuillaDlgDiary(session, host);
                                 });
}
