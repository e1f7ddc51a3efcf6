#pragma once

// Where modules join the program. Each module folder offers one registration function that
// the program's entry point calls before the main window exists; it hands over the factories
// of its page, of a drawer's contents or the reminder timer's steps. The main window asks
// here for what to make, so it knows no module by name, and hands each what it makes the one
// session of the open diary (DiarySession). One thread, no locking.

#include <QString>
#include <functional>

class CCustomDialog;
class DiarySession;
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

// The reminder timer's steps over the open diary; without them a tick does nothing.
struct ReminderHooks
{
    std::function<void(DiarySession&)> computeDueReminders;
    std::function<void(DiarySession&)> checkReminderAlarm;
    // Shows the current reminders modally over the main window.
    std::function<void(QWidget*, DiarySession&)> showCurrentReminders;
};

class ModuleRegistry
{
public:
    // Makes a module's page as a child of host, over the session it keeps for its life; the
    // page also implements ModulePage.
    using PageFactory = std::function<CCustomDialog*(QWidget* host, DiarySession& session)>;
    // Makes a drawer's contents as a child of the drawer's content area.
    using DrawerFactory = std::function<QWidget*(QWidget* area, DiarySession& session)>;

    static void RegisterPage(PageSlot slot, PageFactory factory);
    static const PageFactory* PageFactoryFor(PageSlot slot);

    static void RegisterDrawer(DrawerKind kind, DrawerFactory factory);
    static const DrawerFactory* DrawerFactoryFor(DrawerKind kind);

    static void SetReminderHooks(ReminderHooks hooks);
    static const ReminderHooks& Reminders();

    // Forgets everything registered (tests that start from a bare main window).
    static void Clear();
};
