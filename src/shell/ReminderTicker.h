#pragma once

// The main window's reminder timer (999). Each tick computes the due reminders and checks the
// alarm; when the alarm is pending, or at the first tick after start-up with
// "ShowReminderOnStart" set and a diary open, it stops, flashes the main window, shows the
// current reminders and restarts with a full minute. The three steps are the hooks that the
// reminders module registered (ModuleRegistry::SetReminderHooks); without them a tick does
// nothing.

#include <QObject>
#include <QTimer>

class DiarySession;
class QWidget;

class ReminderTicker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 999;
    static constexpr int kStartupPeriodMs = 100;
    static constexpr int kPeriodMs = 60000;

    ReminderTicker(QWidget* mainWindow, DiarySession& session);

    void Start(int periodMs);
    void Stop();
    bool IsActive() const { return m_timer.isActive(); }
    int Interval() const { return m_timer.interval(); }

    // One tick (the timer calls it).
    void Tick();

private:
    QWidget* m_mainWindow;
    DiarySession& m_session;
    QTimer m_timer;
};
