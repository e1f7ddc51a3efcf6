#include "shell/MainShortcutFilter.h"

#include "appstate/AppState.h"
#include "shell/CQuillaDlg.h"

#include <QKeyEvent>
#include <array>

namespace {

constexpr std::array<MainShortcutFilter::Shortcut, 9> kTable = {{
    {QKeyCombination(Qt::Key_F2), CQuillaDlg::kIdKeyDiary},
    {QKeyCombination(Qt::Key_F3), CQuillaDlg::kIdKeyReminders},
    {QKeyCombination(Qt::Key_F4), CQuillaDlg::kIdKeyPlanner},
    {QKeyCombination(Qt::Key_F5), CQuillaDlg::kIdKeyContacts},
    {QKeyCombination(Qt::Key_F6), CQuillaDlg::kIdKeyCookbook},
    {QKeyCombination(Qt::Key_F7), CQuillaDlg::kIdKeyGraph},
    {QKeyCombination(Qt::Key_F8), CQuillaDlg::kIdKeyTools},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_F2), CQuillaDlg::kIdToggleNavigator},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_F3), CQuillaDlg::kIdToggleCalculator},
}};

QKeyCombination KeysOf(const QKeyEvent& event)
{
    // The modifiers must match exactly (Shift+F2 is not F2); where the key sits does not.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(modifiers, static_cast<Qt::Key>(event.key()));
}

} // namespace

MainShortcutFilter::MainShortcutFilter(QObject* parent) : QObject(parent)
{
}

std::span<const MainShortcutFilter::Shortcut> MainShortcutFilter::Table()
{
    return kTable;
}

int MainShortcutFilter::CommandFor(QKeyCombination keys)
{
    for (const Shortcut& shortcut : kTable) {
        if (shortcut.keys == keys) {
            return shortcut.command;
        }
    }
    return 0;
}

bool MainShortcutFilter::Active() const
{
    return app::MainShortcutsEnabled && m_mainWindow != nullptr;
}

bool MainShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !Active() ||
        !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int command = CommandFor(KeysOf(*key));
    if (command == 0) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride) {
        // Claim the key ahead of any QShortcut of the focused window; it comes back as a key
        // press, which runs the command.
        key->accept();
        return true;
    }
    // Key presses reach the filter once for the focus widget and again for each parent that
    // it passes them on to; the first one runs the command and ends the journey.
    m_mainWindow->OnCommand(command);
    return true;
}
