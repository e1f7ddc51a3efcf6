#pragma once

// Values the whole program shares for the length of one run: the open diary, which drawers
// are open, whether the main window's shortcut keys are active. One thread touches them (the
// user-interface thread), so they are plain variables.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace app {

// ---- Start-up -----------------------------------------------------------------------------
// While set, the main window's shortcut keys (F2..F8, Ctrl+F2, Ctrl+F3) work. Cleared from the
// start: the first password prompt, or another window that suspends them, sets it on closing.
inline bool MainShortcutsEnabled = false;
inline bool SplashShown = false;
inline QStringList InstalledFonts;
// The folder of the running program, where skins, help pages and tips lie.
inline QString ProgramFolder;

// ---- The open diary (owned by the main window, read by every window) -------------------
inline QString CurrentDiaryPath;             // index file of the selected diary; empty: none
inline std::uint16_t CurrentDiaryExtLoc = 0; // position of the extension in that path
inline bool DiaryLoaded = false;             // its password was accepted and its entries listed
inline bool NewDiaryNeedsPassword = true;    // it has no entries yet, so no password
inline bool FirstPromptClosed = false;       // the first password prompt of this run was closed
inline bool EntryEditorOpen = false;

// ---- Drawers of the tool windows -----------------------------------------------------------
inline bool CalculatorOpen = false;
inline bool NavigatorOpen = false;
inline bool ScratchPadOpen = false;

// ---- Per-diary texts loaded with the diary --------------------------------------------------
inline std::array<QString, 5> ShortcutTexts; // pasted with Alt+1..Alt+5
inline std::array<QString, 7> PainKindNames; // index 1..6 used: "Shooting".."Pinning"

// ---- Reminders and entries -------------------------------------------------------------------
inline bool ReminderAlarmPending = false;
inline bool StartupRemindersPending = true;
inline bool EntryListRefreshPending = false;

// Windows that must not let the main window's shortcut keys through while they exist hold one
// of these: it clears the flag when made, and the last one to go sets it again, so a window
// opened over another does not switch the keys back on under it.
inline int ShortcutSuspensions = 0;
class ShortcutSuspension
{
public:
    ShortcutSuspension()
    {
        ++ShortcutSuspensions;
        MainShortcutsEnabled = false;
    }
    ~ShortcutSuspension()
    {
        if (--ShortcutSuspensions == 0) {
            MainShortcutsEnabled = true;
        }
    }
    ShortcutSuspension(const ShortcutSuspension&) = delete;
    ShortcutSuspension& operator=(const ShortcutSuspension&) = delete;
};

} // namespace app
