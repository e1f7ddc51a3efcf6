#pragma once

// Alt+1 .. Alt+5 on the pages that take text (the diary text, the cookbook, reminders, the
// planner, contacts): the diary's shortcut text goes through the clipboard into the control
// that has the keyboard focus. The clipboard keeps the text afterwards. The caller knows the
// diary's texts; without a diary there is no text, and nothing happens.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

class ShortcutTextPaste
{
public:
    // Pastes the text into the focused control; nothing (not even the clipboard changes)
    // without one. Gives whether a paste was asked of a control.
    static bool Paste(const std::optional<QString>& text);
    // Binds Alt+1 .. Alt+5 on the window (for it and its controls); textOf(k) gives shortcut
    // text k (1 to 5), or nothing while no diary is open.
    using TextOf = std::function<std::optional<QString>(int k)>;
    static void Install(QWidget* window, TextOf textOf);
};
