#pragma once

// Registers the contents of the three drawers below the module area: the navigator, the
// calculator and the scratch pads.
void RegisterToolWindowsModule();
