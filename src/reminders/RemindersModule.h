#pragma once

// Joins the reminders and the planner to the program: their pages and the reminder timer's
// steps. Called once by the program's entry point before the main window exists.
void RegisterRemindersModule();
