#include "shell/ReminderTicker.h"

#include "appstate/AppState.h"
#include "modulekit/ModuleRegistry.h"
#include "platform/Attention.h"
#include "platform/SettingsStore.h"

#include <QWidget>

namespace {

ReminderTicker::Hooks& TheHooks()
{
    static ReminderTicker::Hooks hooks;
    return hooks;
}

} // namespace

void ReminderTicker::SetHooks(Hooks hooks)
{
    TheHooks() = std::move(hooks);
}

const ReminderTicker::Hooks& ReminderTicker::CurrentHooks()
{
    return TheHooks();
}

ReminderTicker::ReminderTicker(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    connect(&m_timer, &QTimer::timeout, this, &ReminderTicker::Tick);
}

void ReminderTicker::Start(int periodMs)
{
    m_timer.start(periodMs);
}

void ReminderTicker::Stop()
{
    m_timer.stop();
}

void ReminderTicker::Tick()
{
    // The reminders module hands its steps to the module registry; hooks set here win.
    Hooks hooks = TheHooks();
    if (!hooks.computeDueReminders && !hooks.checkReminderAlarm && !hooks.showCurrentReminders) {
        const ReminderHooks& registered = ModuleRegistry::Reminders();
        hooks = {registered.computeDueReminders, registered.checkReminderAlarm,
                 registered.showCurrentReminders};
    }
    if (hooks.computeDueReminders) {
        hooks.computeDueReminders();
    }
    if (hooks.checkReminderAlarm) {
        hooks.checkReminderAlarm();
    }
    if (!hooks.showCurrentReminders) {
        return;
    }
    const bool atStart = app::StartupRemindersPending &&
                         quilla::platform::SettingsStore::ReadSettingInt(
                             QStringLiteral("ShowReminderOnStart")) != 0 &&
                         app::DiaryLoaded;
    if (!app::ReminderAlarmPending && !atStart) {
        return;
    }
    Stop();
    quilla::platform::Attention::FlashCaption(m_mainWindow);
    hooks.showCurrentReminders(m_mainWindow);
    Start(kPeriodMs);
    app::ReminderAlarmPending = false;
    app::StartupRemindersPending = false;
}
