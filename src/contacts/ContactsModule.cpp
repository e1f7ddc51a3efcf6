#include "contacts/ContactsModule.h"

#include "contacts/CQuillaDlgAddress.h"
#include "modulekit/ModuleRegistry.h"

void RegisterContactsModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Contacts,
                                 [](QWidget* host) { return new CQuillaDlgAddress(host); });
}
