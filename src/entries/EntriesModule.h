#pragma once

// The diary module: the entries list page with the entry editor. The program's entry point
// calls RegisterEntriesModule() before the main window exists.

void RegisterEntriesModule();
