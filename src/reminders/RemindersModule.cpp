/*
 * Registers factories that build the reminders and planner pages under the registry's host widget
 * with the caller's session. It also hands the registry the runtime's three reminder steps.
 */
#include "reminders/RemindersModule.h"

#include "modulekit/ModuleRegistry.h"
#include "reminders/CQuillaDlgPlanner.h"
#include "reminders/CQuillaDlgReminder.h"
#include "reminders/RemindersRuntime.h"

void RegisterRemindersModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Reminders, [](QWidget* host, DiarySession& session) {
        return new CQuillaDlgReminder(session, host);
    });
    ModuleRegistry::RegisterPage(PageSlot::Planner, [](QWidget* host, DiarySession& session) {
        return new CQuillaDlgPlanner(session, host);
    });
    // The brace order has to follow the hook struct's fields: compute, check, show.
    ModuleRegistry::SetReminderHooks({&RemindersRuntime::ComputeDueReminders,
                                      &RemindersRuntime::CheckReminderAlarm,
                                      &RemindersRuntime::ShowCurrentReminders});
}
