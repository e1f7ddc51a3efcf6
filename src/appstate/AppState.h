#pragma once

// Values the whole program shares for the length of one run: which drawers are open, whether
// the main window's shortcut keys are active, the fonts and the program's folder. The open
// diary is not among them: it is the session's (DiarySession), handed to every window. One
// thread touches these (the user-interface thread), so they are plain variables.

#include <QString>
#include <QStringList>

namespace app {

// ---- Start-up -----------------------------------------------------------------------------
// While set, the main window's shortcut keys (F2..F8, Ctrl+F2, Ctrl+F3) work. Cleared from the
// start: the first password prompt, or another window that suspends them, sets it on closing.
inline bool MainShortcutsEnabled = false;
inline bool SplashShown = false;
inline QStringList InstalledFonts;
// The folder of the running program, where skins, help pages and tips lie.
inline QString ProgramFolder;

// ---- Drawers of the tool windows -----------------------------------------------------------
inline bool CalculatorOpen = false;
inline bool NavigatorOpen = false;
inline bool ScratchPadOpen = false;

// ---- The reminder timer ----------------------------------------------------------------------
inline bool ReminderAlarmPending = false;
inline bool StartupRemindersPending = true;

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
