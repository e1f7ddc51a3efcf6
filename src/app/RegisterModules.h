#pragma once

// Hands every module's page, drawer contents and reminder steps to the main window
// (ModuleRegistry). Called once by the program's entry point, before the main window exists.
void RegisterModules();
