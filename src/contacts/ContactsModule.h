#pragma once

// Joins the address book to the program: its page. Called once by the program's entry point
// before the main window exists.
void RegisterContactsModule();
