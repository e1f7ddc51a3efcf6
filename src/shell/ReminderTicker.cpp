/*
 * Runs the reminders module's hooks from a timer that the ticker owns. The ticker itself is a
 * child of the main window. Each tick calls whichever hooks are set.
 */
#include "shell/ReminderTicker.h"

#include "appstate/AppState.h"
#include "modulekit/ModuleRegistry.h"
#include "platform/Attention.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"

#include <QWidget>

ReminderTicker::ReminderTicker(QWidget* mainWindow, DiarySession& session)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_session(session)
{
    // Every timeout runs Tick, at whatever period was last given to Start.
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
    // A copy: showing the reminders runs an event loop, in which the hooks may be replaced.
    const ReminderHooks hooks = ModuleRegistry::Reminders();
    // Each hook is optional: a missing one is skipped, and without showCurrentReminders the tick
    // ends after the first two.
    if (hooks.computeDueReminders) {
        hooks.computeDueReminders(m_session);
    }
    if (hooks.checkReminderAlarm) {
        hooks.checkReminderAlarm(m_session);
    }
    if (!hooks.showCurrentReminders) {
        return;
    }
    // The start-up case needs all three conditions: the pending flag, a non-zero
    // "ShowReminderOnStart", and an open diary. The setting is read again at every tick.
    const bool atStart = app::StartupRemindersPending &&
                         quilla::platform::SettingsStore::ReadSettingInt(
                             QStringLiteral("ShowReminderOnStart")) != 0 &&
                         m_session.IsOpen();
    if (!app::ReminderAlarmPending && !atStart) {
        return;
    }
    // The timer is stopped while the reminders are shown, so no tick runs inside their event loop.
    // It restarts at a full minute whatever the period was before, so a 100 ms start-up period
    // becomes 60000.
    Stop();
    quilla::platform::Attention::FlashCaption(m_mainWindow);
    hooks.showCurrentReminders(m_mainWindow, m_session);
    Start(kPeriodMs);
    // Both flags are cleared only after the reminders were shown, so the start-up reminders appear
    // at most once.
    app::ReminderAlarmPending = false;
    app::StartupRemindersPending = false;
}
