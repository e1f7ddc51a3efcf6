/*
 * Checks how the main window minimises, restores and closes under the saved ExitOption,
 * MinimizeLocation, MinimizeOnLoad, afterRestore and OpenLastDiary settings, and how the reminder
 * ticker and the skin-change restart behave. Tests write settings through Set before MakeWindow,
 * because the window reads them while it is made and shown; ShowReminderOnStart is also read again
 * at each tick. Tray-icon events arrive as a registered message whose return value is checked: -1
 * when ignored, 0 when handled. Password prompts are queued with AnswerPrompt before the restore
 * that opens the diary.
 */
#include "MainWindowFixture.h"
#include "dialogkit/ModalRunner.h"
#include "modulekit/ModuleRegistry.h"
#include "platform/AppIdentity.h"
#include "platform/Attention.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLauncher.h"
#include "platform/SettingsStore.h"
#include "shell/DiaryOpener.h"
#include "shell/ProgramRestart.h"
#include "shell/ReminderTicker.h"
#include "shell/TrayIcon.h"
#include "shell/dialogs/CQuillaDlgSec.h"

#include <QSignalSpy>
#include <QTest>

using namespace quilla::platform;

namespace {

// Helpers for writing an integer setting by name and for sending the tray icon's registered
// message with a mouse-message code.
class MainWindowSize : public MainWindowFixture
{
protected:
    static void Set(const char* name, int value)
    {
        SettingsStore::WriteSettingInt(QLatin1String(name), value);
    }
    qintptr ClickTrayIcon(int mouseMessage)
    {
        // Sends the message the tray icon posts, carrying the icon id and the mouse event, and
        // returns what the window's handler gives back.
        return RegisteredMessages::Send(&Window(), "QLSNotifyIcon", TrayIcon::kIconId,
                                        mouseMessage);
    }
};

} // namespace

// With ExitOption 1 the Exit command and closing the window both only minimise, yet OnEndSession
// finishes and hides the dialog; a second window made with ExitOption 0 finishes on close.
TEST_F(MainWindowSize, ExitOptionOne_ExitAndCloseMinimiseButTheSessionsEndStillEnds)
{
    Set("ExitOption", 1);
    CQuillaDlg& window = MakeWindow();
    QSignalSpy finished(&window, &QDialog::finished);

    window.OnCommand(CQuillaDlg::kIdExit);
    EXPECT_TRUE(window.isMinimized());
    // Restored first so the following close is seen to minimise again, rather than acting on a
    // window that is already minimised.
    window.showNormal();
    window.close();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(finished.count(), 0);

    window.showNormal();
    window.OnEndSession();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(window.isVisible());

    // Written before the second window is made, which is expected to take the new value.
    Set("ExitOption", 0);
    CQuillaDlg& second = MakeWindow();
    QSignalSpy ended(&second, &QDialog::finished);
    second.close();
    EXPECT_EQ(ended.count(), 1);
}

// With no tray, minimising to the notification area shows an error box and falls back to an
// ordinary minimise, with the window still visible.
TEST_F(MainWindowSize, NoNotificationArea_SaysSoAndMinimisesNormally)
{
    Set("MinimizeLocation", 1);
    CQuillaDlg& window = MakeWindow();
    ASSERT_FALSE(TrayIcon::Available()); // offscreen has none
    window.OnCommand(CQuillaDlg::kIdMinimize);

    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "Error while creating the taskbar icon!");
    EXPECT_EQ(MessageBox::Shown()[0].caption, AppIdentity::AppName());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Tray().IsShown());
}

TEST_F(MainWindowSize, MinimisedToTheNotificationArea_OnlyAButtonPressOnTheIconRestores)
{
    // Makes the tray count as available, since the offscreen platform has none.
    TrayIcon::SetAvailableForTests(true);
    Set("MinimizeLocation", 1);
    CQuillaDlg& window = MakeWindow();
    window.OnCommand(CQuillaDlg::kIdMinimize);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(window.Tray().IsShown());
    EXPECT_EQ(window.Tray().Tip(), "Quilla Suite v3.10");
    EXPECT_FALSE(window.isVisible());

    // A mouse move and a left double-click return -1 and leave the window hidden; only a
    // button-down press restores it, the right button here and the left button in the next test.
    EXPECT_EQ(ClickTrayIcon(TrayIcon::kMouseMove), -1);
    EXPECT_EQ(ClickTrayIcon(TrayIcon::kLeftButtonDoubleClick), -1);
    EXPECT_FALSE(window.isVisible());

    // Restoring hides the tray icon and shows page 0 again.
    EXPECT_EQ(ClickTrayIcon(TrayIcon::kRightButtonDown), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.Tray().IsShown());
    EXPECT_TRUE(PageVisible(0));

    // The icon's own activations arrive as the same message.
    window.OnCommand(CQuillaDlg::kIdMinimize);
    // Report raises the icon's own Trigger activation, which reaches the window as a posted
    // message, so ProcessPosted must run before visibility is checked.
    window.Tray().Report(QSystemTrayIcon::Trigger);
    ProcessPosted();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowSize, MinimisedStartToTheIcon_AsksTheLastDiarysPasswordAtTheFirstRestore)
{
    TrayIcon::SetAvailableForTests(true);
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    Set("MinimizeOnLoad", 1);
    Set("MinimizeLocation", 1);
    Set("OpenLastDiary", 1);
    Set("FirstShow", 2);
    CQuillaDlg& window = MakeWindow();

    EXPECT_FALSE(window.isVisible()) << "a minimised start never shows the window";
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    // The last diary is not opened at start; deferredOpenPending keeps it for the first restore,
    // and the minimise timer has still to run.
    EXPECT_TRUE(window.Start().deferredOpenPending);
    EXPECT_TRUE(window.MinimizeTimerActive());
    // Running the timer handler by hand moves the window into the tray.
    window.OnMinimizeTimer();
    EXPECT_TRUE(window.Tray().IsShown());
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_FALSE(window.isVisible()) << "shows are dropped while it sits in the tray";

    bool visibleDuringPrompt = false;
    // The callback notes whether the window was already visible while the password was asked,
    // which shows the restore displays the window before prompting.
    AnswerPrompt("Secret", [&](CQuillaDlgSec&) { visibleDuringPrompt = window.isVisible(); });
    EXPECT_EQ(ClickTrayIcon(TrayIcon::kLeftButtonDown), 0);
    EXPECT_TRUE(visibleDuringPrompt);
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_FALSE(window.Start().deferredOpenPending);
    // After the deferred open the window is expected to show page 2.
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_TRUE(PageVisible(2));

    // Later restores leave the open diary open.
    window.OnCommand(CQuillaDlg::kIdMinimize);
    EXPECT_EQ(ClickTrayIcon(TrayIcon::kLeftButtonDown), 0);
    // ModalRunner still holds a single run, so the second restore asked no password.
    EXPECT_EQ(ModalRunner::Ran().size(), 1);
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_EQ(window.CurrentPage(), 2);
}

// Without MinimizeLocation written, the timer shows the window minimised, and the deferred open
// prompts only when showNormal restores it, which also clears startHidden.
TEST_F(MainWindowSize, MinimisedStartToTheTaskBar_ShowsMinimisedAndOpensAtTheFirstRestore)
{
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    Set("MinimizeOnLoad", 1);
    Set("OpenLastDiary", 1);
    CQuillaDlg& window = MakeWindow();
    EXPECT_FALSE(window.isVisible());
    window.OnMinimizeTimer();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());

    AnswerPrompt("Secret");
    window.showNormal();
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.Start().startHidden);
}

TEST_F(MainWindowSize, AfterRestoreOne_AsksThePasswordAgainAtEveryRestore)
{
    AddSecuredEntry("Secret");
    Set("afterRestore", 1);
    Set("OpenLastDiary", 1);
    CQuillaDlg& window = MakeWindow();
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    ASSERT_TRUE(Session().IsOpen());
    ASSERT_EQ(window.CurrentPage(), 1);

    // Minimising saves page 1, which the restore returns to after a correct password.
    window.showMinimized();
    EXPECT_EQ(window.SavedPage(), 1);
    AnswerPrompt("Secret");
    window.showNormal();
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_EQ(window.CurrentPage(), 1);

    window.showMinimized();
    // The first queued prompt gives a wrong password and the second is cancelled; the result is
    // one wrong-password message, a diary neither open nor selected, and page 0.
    AnswerPrompt("not it");
    CancelPrompt();
    window.showNormal();
    EXPECT_EQ(Messages(), QStringList{DiaryOpener::WrongPasswordMessage()});
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_EQ(window.CurrentPage(), 0);
}

// Without OpenLastDiary, minimising clears the remembered DiaryFile setting but leaves the open
// diary open.
TEST_F(MainWindowSize, WithoutOpenLastDiary_EverySizeChangeForgetsTheDiary)
{
    AddSecuredEntry("Secret");
    CQuillaDlg& window = MakeWindow();
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    ASSERT_EQ(SettingsStore::ReadSettingString("DiaryFile"), IndexPath());

    window.showMinimized();
    EXPECT_TRUE(SettingsStore::ReadSettingString("DiaryFile").isEmpty());
    window.showNormal();
    EXPECT_TRUE(Session().IsOpen()) << "the open diary stays open";
    EXPECT_EQ(window.CurrentPage(), 1);
}

TEST_F(MainWindowSize, ReminderTimer_ShowsTheCurrentRemindersOnceAfterStartThenEveryMinute)
{
    Set("ShowReminderOnStart", 1);
    int computed = 0;
    int checked = 0;
    int shown = 0;
    // Three hooks count the compute, check and show steps; they are reset at the end because the
    // registry outlives the test.
    ModuleRegistry::SetReminderHooks({[&](DiarySession&) { ++computed; },
                                      [&](DiarySession&) { ++checked; },
                                      [&](QWidget*, DiarySession&) { ++shown; }});
    CQuillaDlg& window = MakeWindow();
    ReminderTicker& timer = window.Reminders();
    EXPECT_TRUE(timer.IsActive());
    // With ShowReminderOnStart on, the ticker starts at 100 and switches to 60000, one minute,
    // once it has shown the start-up reminders.
    EXPECT_EQ(timer.Interval(), 100);

    // With no diary open, compute and check still run, but nothing is shown and the short interval
    // stays.
    timer.Tick(); // no diary open yet
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(timer.Interval(), 100);

    // MarkOpened makes the session count as open, so the next tick shows the reminders, flashes
    // for attention once and clears StartupRemindersPending.
    window.Session().MarkOpened();
    timer.Tick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Attention::Flashes(), 1);
    EXPECT_EQ(timer.Interval(), 60000);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_FALSE(app::StartupRemindersPending);

    // Later ticks show again only while ReminderAlarmPending is set, and each such show clears it.
    timer.Tick();
    EXPECT_EQ(shown, 1);
    app::ReminderAlarmPending = true;
    timer.Tick();
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(app::ReminderAlarmPending);
    ModuleRegistry::SetReminderHooks({});
}

TEST_F(MainWindowSize, ReminderTimer_TakesTheRegisteredStepsAndNoticesShowOnStartSwitchedOnLater)
{
    // With ShowReminderOnStart off the interval is one minute from the start; switching it on
    // later makes exactly the next tick show once.
    Set("ShowReminderOnStart", 0);
    int shown = 0;
    ModuleRegistry::SetReminderHooks(
        {[](DiarySession&) {}, [](DiarySession&) {}, [&](QWidget*, DiarySession&) { ++shown; }});
    CQuillaDlg& window = MakeWindow();
    ReminderTicker& timer = window.Reminders();
    EXPECT_EQ(timer.Interval(), 60000);
    window.Session().MarkOpened();
    timer.Tick();
    EXPECT_EQ(shown, 0);
    Set("ShowReminderOnStart", 1);
    timer.Tick();
    EXPECT_EQ(shown, 1);
    timer.Tick();
    EXPECT_EQ(shown, 1);
    ModuleRegistry::Clear();
}

TEST_F(MainWindowSize, SkinChangeRestart_StartsTheHelperWithThisProcessThenCloses)
{
    CQuillaDlg& window = MakeWindow();
    QSignalSpy finished(&window, &QDialog::finished);

    MessageBox::QueueAnswer(MessageAnswer::No);
    // ApplySavedOptions(true) asks whether to restart; answering No launches nothing and keeps the
    // dialog open.
    window.ApplySavedOptions(true);
    EXPECT_TRUE(ProgramLauncher::Starts().empty());
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text,
              "Quilla Suite needs to restart! Would you like to restart it now?");
    EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::Question);

    MessageBox::QueueAnswer(MessageAnswer::Yes);
    // With Yes, the relaunch helper in the program folder is started with --pid, this process's id
    // and the program's own path, and the dialog finishes.
    window.RestartForNewSkin();
    ASSERT_EQ(ProgramLauncher::Starts().size(), 1u);
    EXPECT_EQ(ProgramLauncher::Starts()[0].program, skins.ProgramFolder() + "quilla-relaunch");
    EXPECT_EQ(ProgramLauncher::Starts()[0].arguments,
              QStringList({"--pid", QString::number(QCoreApplication::applicationPid()),
                           QCoreApplication::applicationFilePath()}));
    EXPECT_EQ(finished.count(), 1);
}
