#pragma once

// Alt+1 .. Alt+5 on the pages that take text (the diary text, the cookbook, reminders, the
// planner, contacts): the diary's shortcut text k goes through the clipboard into the control
// that has the keyboard focus. The clipboard keeps the text afterwards. Nothing happens while
// no diary is open.

class QWidget;

class ShortcutTextPaste
{
public:
    // k from 1 to 5. Gives whether a paste was asked of a control.
    static bool Paste(int k);
    // Binds Alt+1 .. Alt+5 on the window (for it and its controls).
    static void Install(QWidget* window);
};
