/*
 * Gives the module registry one factory per drawer. Each factory builds the drawer's widget with
 * the drawer area as its Qt parent, so the area owns and deletes it.
 */
#include "toolwindows/ToolWindowsModule.h"

#include "modulekit/ModuleRegistry.h"
#include "toolwindows/CQuillaDlgExtCalculator.h"
#include "toolwindows/CQuillaDlgExtNavigator.h"
#include "toolwindows/CQuillaDlgExtScratchPad.h"

void RegisterToolWindowsModule()
{
    ModuleRegistry::RegisterDrawer(
        DrawerKind::Navigator,
        [](QWidget* area, DiarySession&) -> QWidget* { return new CQuillaDlgExtNavigator(area); });
    ModuleRegistry::RegisterDrawer(
        DrawerKind::Calculator,
        [](QWidget* area, DiarySession&) -> QWidget* { return new CQuillaDlgExtCalculator(area); });
    // Only the scratch pads use the diary session that the registry passes in.
    ModuleRegistry::RegisterDrawer(DrawerKind::ScratchPad,
                                   [](QWidget* area, DiarySession& session) -> QWidget* {
                                       return new CQuillaDlgExtScratchPad(session, area);
                                   });
}
