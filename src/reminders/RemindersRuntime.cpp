/*
 * Keeps one process-wide State: the due list, the minute last notified, the open current-reminders
 * window and the last window it was shown over. ComputeDueReminders refills the list, and
 * CheckReminderAlarm asks it what rings now and notifies. ShowCurrentReminders runs the view
 * modally, and the view's Fill reads the same list through DueList.
 */
#include "reminders/RemindersRuntime.h"

#include "appstate/AppState.h"
#include "dialogkit/ModalRunner.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"
#include "platform/SettingsStore.h"
#include "recurrence/ReminderRules.h"
#include "reminders/CQuillaDlgReminderView.h"
#include "session/DiarySession.h"

#include <QApplication>

using namespace quilla::platform;
using namespace quilla::recurrence;

namespace {

struct State
{
    DueReminderList list;
    // -1 until the first notification; afterwards the clock's seconds divided by 60.
    std::int64_t notifiedMinute = -1;
    // QPointer turns null once the view is destroyed, which is how ShowCurrentReminders tells that
    // none is open.
    QPointer<CQuillaDlgReminderView> view;
    QPointer<QWidget> lastOver;
};

State& TheState()
{
    static State state;
    return state;
}

QString ReminderLine(const ReminderRecord& r)
{
    return QString::fromStdString(r.Description()) + QStringLiteral(" (") +
           QString::fromStdString(FormatReminderOccurrence(r)) + QLatin1Char(')');
}

} // namespace

DueReminderList& RemindersRuntime::DueList()
{
    return TheState().list;
}

DiaryChoice RemindersRuntime::CurrentChoice(const DiarySession& session)
{
    DiaryChoice choice;
    choice.indexPath = session.Path().toStdString();
    choice.extLoc = session.ExtLoc();
    choice.firstPromptClosed = session.FirstPromptClosed();
    choice.diaryLoaded = session.IsOpen();
    choice.options.readOnly = session.IsReadOnly();
    return choice;
}

void RemindersRuntime::ComputeDueReminders(const DiarySession& session)
{
    const int days = LookAheadDays(SettingsStore::ReadSettingInt(QStringLiteral("RemindersShow")),
                                   SettingsStore::ReadSettingInt(QStringLiteral("RemindersDays")));
    TheState().list.ComputeDueReminders(CurrentChoice(session), Clock::NowSeconds(), days);
}

void RemindersRuntime::CheckReminderAlarm(DiarySession& session)
{
    const std::int64_t now = Clock::NowSeconds();
    const std::vector<ReminderRecord> ringing =
        TheState().list.Ringing(CurrentChoice(session), now);
    if (ringing.empty()) {
        return;
    }
    // Raised on every tick that finds a ringing reminder, even when this minute's notification has
    // already gone out.
    app::ReminderAlarmPending = true;
    // One notification per minute, however often the timer ticks in it.
    const std::int64_t minute = now / 60;
    if (TheState().notifiedMinute == minute) {
        return;
    }
    TheState().notifiedMinute = minute;
    QStringList lines;
    for (const ReminderRecord& r : ringing) {
        lines << ReminderLine(r);
    }
    // The click may come late: only while the session is still there.
    DesktopNotifier::Instance().Notify(QStringLiteral("Quilla Reminder"),
                                       lines.join(QLatin1Char('\n')),
                                       [kept = QPointer<DiarySession>(&session)] {
                                           if (kept != nullptr) {
                                               // lastOver may be null if that window has gone, and
                                               // then the view opens with no parent.
                                               ShowCurrentReminders(TheState().lastOver, *kept);
                                           }
                                       });
}

void RemindersRuntime::ShowCurrentReminders(QWidget* over, DiarySession& session)
{
    State& state = TheState();
    if (over != nullptr) {
        state.lastOver = over;
    }
    // ModalRunner::Exec below runs while the view is open, so a call arriving then, such as a
    // notification click, only raises the existing window.
    if (state.view != nullptr) {
        state.view->raise();
        state.view->activateWindow();
        return;
    }
    // The view lives on this stack frame until Exec returns; its destruction clears state.view.
    CQuillaDlgReminderView view(session, over);
    state.view = &view;
    ModalRunner::Exec(view);
}

CQuillaDlgReminderView* RemindersRuntime::OpenView()
{
    return TheState().view;
}

void RemindersRuntime::Reset()
{
    // The view and lastOver are left as they are.
    TheState().list.Release();
    TheState().notifiedMinute = -1;
}
