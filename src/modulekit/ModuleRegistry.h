#pragma once

// Where modules join the program. Each module folder offers one registration function that
// the program's entry point calls before the main window exists; it hands over the factories
// of its page, of a drawer's contents or the reminder timer's steps. The main window asks
// here for what to make, so it knows no module by name. One thread, no locking.

#include <QString>
#include <functional>

class CCustomDialog;
class QWidget;

// The module pages in the main window's order (page numbers are stored in the settings).
enum class PageSlot {
    FirstTimeHelp = 0,
    Diary = 1,
    Reminders = 2,
    Planner = 3,
    Contacts = 4,
    Nutrition = 5,
    Graph = 6,
    Tools = 7,
};
inline constexpr int kPageSlotCount = 8;

// The three tool windows shown as drawers below the module area.
enum class DrawerKind { Navigator, Calculator, ScratchPad };

// The reminder timer's steps; without them a tick does nothing.
struct ReminderHooks
{
    std::function<void()> computeDueReminders;
    std::function<void()> checkReminderAlarm;
    // Shows the current reminders modally over the main window.
    std::function<void(QWidget*)> showCurrentReminders;
};

class ModuleRegistry
{
public:
    // Makes a module's page as a child of host; the page also implements ModulePage.
    using PageFactory = std::function<CCustomDialog*(QWidget* host)>;
    // Makes a drawer's contents as a child of the drawer's content area.
    using DrawerFactory = std::function<QWidget*(QWidget* area)>;

    static void RegisterPage(PageSlot slot, PageFactory factory);
    static const PageFactory* PageFactoryFor(PageSlot slot);

    static void RegisterDrawer(DrawerKind kind, DrawerFactory factory);
    static const DrawerFactory* DrawerFactoryFor(DrawerKind kind);

    static void SetReminderHooks(ReminderHooks hooks);
    static const ReminderHooks& Reminders();

    // Forgets everything registered (tests that start from a bare main window).
    static void Clear();
};
