/*
 * Keeps the registered page and drawer factories and the reminder hooks in one static table,
 * indexed by the enum's value; at() throws std::out_of_range for a slot or kind outside the
 * arrays. The lookups return a pointer into the table, or null while the slot is empty. A later
 * register or Clear therefore changes what an already held pointer calls.
 */
#include "modulekit/ModuleRegistry.h"

#include <array>
#include <cstddef>

namespace {

struct Registered
{
    std::array<ModuleRegistry::PageFactory, kPageSlotCount> pages;
    std::array<ModuleRegistry::DrawerFactory, 3> drawers;
    ReminderHooks reminders;
};

Registered& Table()
{
    static Registered table;
    return table;
}

std::size_t IndexOf(PageSlot slot)
{
    return static_cast<std::size_t>(slot);
}

std::size_t IndexOf(DrawerKind kind)
{
    return static_cast<std::size_t>(kind);
}

} // namespace

void ModuleRegistry::RegisterPage(PageSlot slot, PageFactory factory)
{
    Table().pages.at(IndexOf(slot)) = std::move(factory);
}

const ModuleRegistry::PageFactory* ModuleRegistry::PageFactoryFor(PageSlot slot)
{
    const PageFactory& factory = Table().pages.at(IndexOf(slot));
    return factory ? &factory : nullptr;
}

void ModuleRegistry::RegisterDrawer(DrawerKind kind, DrawerFactory factory)
{
    Table().drawers.at(IndexOf(kind)) = std::move(factory);
}

const ModuleRegistry::DrawerFactory* ModuleRegistry::DrawerFactoryFor(DrawerKind kind)
{
    const DrawerFactory& factory = Table().drawers.at(IndexOf(kind));
    return factory ? &factory : nullptr;
}

void ModuleRegistry::SetReminderHooks(ReminderHooks hooks)
{
    Table().reminders = std::move(hooks);
}

const ReminderHooks& ModuleRegistry::Reminders()
{
    return Table().reminders;
}

void ModuleRegistry::Clear()
{
    // Assigning a fresh Registered empties every factory and hook at once.
    Table() = Registered{};
}
