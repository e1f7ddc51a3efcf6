/*
 * Registers a factory for the contacts page slot that builds a CQuillaDlgAddress over the given
 * host and session.
 */
#include "contacts/ContactsModule.h"

#include "contacts/CQuillaDlgAddress.h"
#include "modulekit/ModuleRegistry.h"

void RegisterContactsModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Contacts, [](QWidget* host, DiarySession& session) {
        return new CQuillaDlgAddress(session, host);
    });
}
