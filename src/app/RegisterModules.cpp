#include "app/RegisterModules.h"

// One line per module, each calling the registration function that its folder offers, e.g.
//     RegisterEntriesModule();   // #include "entries/EntriesModule.h"
// A module that is not registered here shows as a placeholder page or an empty drawer.
void RegisterModules()
{
}
