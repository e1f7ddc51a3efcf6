#pragma once

// The reminders' share of the run: the one due list (DueReminderList) and the steps of the
// main window's reminder timer over the open diary, the settings and the platform clock.
// When the alarm is raised it also sends a desktop notification; clicking it brings up the
// current reminders. One thread; lives until the program ends.

#include "recurrence/DueReminderList.h"

#include <QPointer>

class QWidget;
class CQuillaDlgReminderView;
class DiarySession;

class RemindersRuntime
{
public:
    static quilla::recurrence::DueReminderList& DueList();
    // The session's diary as the due list looks at it.
    static quilla::recurrence::DiaryChoice CurrentChoice(const DiarySession& session);

    // Rebuilds the due list from the settings "RemindersShow" and "RemindersDays" at the
    // platform clock's present moment.
    static void ComputeDueReminders(const DiarySession& session);
    // Sets ReminderAlarmPending when a due Weekly or Daily reminder's minute is now, and
    // sends a desktop notification the first time in that minute.
    static void CheckReminderAlarm(DiarySession& session);
    // Shows the current reminders modally over `over`; a second request while the window is
    // open brings it to the front instead.
    static void ShowCurrentReminders(QWidget* over, DiarySession& session);
    static CQuillaDlgReminderView* OpenView();

    // Forgets the due list and the last notified minute (tests).
    static void Reset();
};
