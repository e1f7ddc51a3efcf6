#include "reminders/RemindersModule.h"

#include "modulekit/ModuleRegistry.h"
#include "reminders/CQuillaDlgPlanner.h"
#include "reminders/CQuillaDlgReminder.h"
#include "reminders/RemindersRuntime.h"

void RegisterRemindersModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Reminders,
                                 [](QWidget* host) { return new CQuillaDlgReminder(host); });
    ModuleRegistry::RegisterPage(PageSlot::Planner,
                                 [](QWidget* host) { return new CQuillaDlgPlanner(host); });
    ModuleRegistry::SetReminderHooks({&RemindersRuntime::ComputeDueReminders,
                                      &RemindersRuntime::CheckReminderAlarm,
                                      &RemindersRuntime::ShowCurrentReminders});
}
