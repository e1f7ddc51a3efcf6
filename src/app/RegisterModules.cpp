#include "app/RegisterModules.h"

#include "reminders/RemindersModule.h"

// One line per module, each calling the registration function that its folder offers.
// A module that is not registered here shows as a placeholder page or an empty drawer.
void RegisterModules()
{
    RegisterRemindersModule();
}
