#pragma once

// Joins the graph page to the program. Called once by the program's entry point before the
// main window exists.
void RegisterGraphModule();
