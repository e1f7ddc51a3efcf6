// The reminders page and the current reminders, driven by their control ids.

#include "RemindersFixture.h"
#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "modulekit/ModuleRegistry.h"
#include "platform/Attention.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "reminders/CQuillaDlgReminder.h"
#include "reminders/CQuillaDlgReminderView.h"
#include "reminders/RemindersModule.h"
#include "reminders/RemindersRuntime.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace quilla::platform;
using Page = CQuillaDlgReminder;

namespace {

// Helpers that drive the reminders page through its control ids and read its list by column.
class RemindersPageTest : public RemindersFixture
{
protected:
    // Each show resets the date, time and description while the chosen interval stays, as a later
    // test checks.
    std::unique_ptr<Page> ShownPage()
    {
        auto page = std::make_unique<Page>(session);
        page->show();
        return page;
    }
    static QStringList Column(CCustomListCtrl& list, int column)
    {
        QStringList texts;
        for (int r = 0; r < list.GetRowCount(); ++r) {
            texts << list.GetCellText(r, column);
        }
        return texts;
    }
    // Sets the description edit's text directly, without key events.
    static void Type(Page& page, const QString& text)
    {
        page.Control<QLineEdit>(Page::kDescription)->setText(text);
    }
};

TEST_F(RemindersPageTest, AddStoresNaForAnEmptyDescriptionInCanonicalOrderModifyKeepsItEmpty)
{
    // Interval 0 is yearly here; kDaily stores 3, kWeekly 2, and 1 reads "Monthly" in the
    // current-reminders view.
    AddReminder(0, Now(), Now(), 0, "Anniversary");
    auto page = ShownPage();
    page->Command(Page::kDaily);
    page->Control<QTimeEdit>(Page::kTime)->setTime(QTime(7, 5));
    Type(*page, QString());
    // An empty description is listed as "n/a", yet the stored text stays empty, as the table check
    // below shows.
    page->Command(Page::kAdd);

    // The daily reminder sorts before the yearly one; the form is emptied again.
    EXPECT_EQ(Column(*page->List(), 0), (QStringList{"n/a", "Anniversary"}));
    EXPECT_EQ(Column(*page->List(), 2).front(), "everyday at 07:05");
    EXPECT_EQ(page->ItemText(Page::kDescription), QString());

    // Selecting a row loads it into the form and enables Modify; the "n/a" loaded there is cleared
    // before Modify.
    page->List()->SelectRow(0);
    EXPECT_TRUE(page->Item(Page::kModify)->isEnabled());
    EXPECT_EQ(page->ItemText(Page::kDescription), "n/a");
    Type(*page, QString());
    page->Command(Page::kModify);
    // The table holds the daily reminder first, the same order as the list.
    const auto table = Table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Description(), "");
    EXPECT_EQ(table[0].Interval(), 3);
    EXPECT_EQ(table[1].Description(), "Anniversary");
}

TEST_F(RemindersPageTest, DeleteAsksEachInTurnAndStopsAtNo)
{
    for (const char* text : {"One", "Two", "Three"}) {
        AddReminder(3, Now(), Now(), 0, text);
    }
    auto page = ShownPage();
    // With nothing selected Delete only refuses; ClearSeam then empties the record of shown
    // messages.
    page->Command(Page::kDelete);
    EXPECT_EQ(Messages(),
              QStringList{"You must have at least one reminder selected in order to delete it!"});
    MessageBox::ClearSeam();

    for (int r = 0; r < 3; ++r) {
        // SelectRow adds to the selection, so all three rows end up selected.
        page->List()->SelectRow(r);
    }
    // Answers are used in order: Yes deletes "One", No on "Two" stops the loop, and "Three" is
    // never asked about.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    MessageBox::QueueAnswer(MessageAnswer::No);
    page->Command(Page::kDelete);
    EXPECT_EQ(Messages(),
              (QStringList{"Are you sure you wish to delete One (everyday at 10:00)?",
                           "Are you sure you wish to delete Two (everyday at 10:00)?"}));
    EXPECT_EQ(Column(*page->List(), 0), (QStringList{"Two", "Three"}));
    EXPECT_EQ(Table().size(), 2u);

    // Without questions every selected reminder goes.
    MessageBox::ClearSeam();
    // A deleteReminder setting of 0 turns the questions off.
    SettingsStore::WriteSettingInt(QStringLiteral("deleteReminder"), 0);
    page->List()->SelectRow(0);
    page->List()->SelectRow(1);
    page->Command(Page::kDelete);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(page->List()->GetRowCount(), 0);
    EXPECT_TRUE(Table().empty());
}

TEST_F(RemindersPageTest, PickersFollowTheIntervalAndThePreviewReadsLikeTheList)
{
    AddReminder(2, Now(), QDateTime(QDate(2027, 1, 1), QTime(9, 30)), 1, "Choir");
    auto page = ShownPage();
    // For each interval button, which of the date, time and weekday pickers are enabled.
    const struct
    {
        int button;
        bool date, time, weekday;
    } cases[] = {{Page::kYearly, true, false, false},
                 {Page::kMonthly, true, false, false},
                 {Page::kWeekly, false, true, true},
                 {Page::kDaily, false, true, false}};
    for (const auto& c : cases) {
        page->Command(c.button);
        EXPECT_EQ(page->Item(Page::kDate)->isEnabled(), c.date) << c.button;
        EXPECT_EQ(page->Item(Page::kTime)->isEnabled(), c.time) << c.button;
        EXPECT_EQ(page->Item(Page::kWeekday)->isEnabled(), c.weekday) << c.button;
        EXPECT_TRUE(page->IsChecked(c.button));
    }
    // Selecting a stored row replaces the chosen interval: the weekly reminder moves the page from
    // yearly to weekly and its pickers.
    page->Command(Page::kYearly);
    page->List()->SelectRow(0);
    EXPECT_EQ(page->Interval(), 2);
    EXPECT_TRUE(page->IsChecked(Page::kWeekly));
    EXPECT_FALSE(page->Item(Page::kDate)->isEnabled());
    EXPECT_TRUE(page->Item(Page::kWeekday)->isEnabled());
    EXPECT_EQ(page->ItemText(Page::kPreview), "every Monday at 09:30");
    EXPECT_EQ(page->ItemText(Page::kPreview), page->List()->GetCellText(0, 2));
    // The preview follows the weekday list.
    page->Control<QComboBox>(Page::kWeekday)->setCurrentIndex(5);
    EXPECT_EQ(page->ItemText(Page::kPreview), "every Friday at 09:30");
}

TEST_F(RemindersPageTest, ShowingAgainResetsDateTimeAndDescriptionButKeepsTheInterval)
{
    auto page = ShownPage();
    page->Command(Page::kWeekly);
    page->Control<QDateEdit>(Page::kDate)->setDate(QDate(2001, 1, 1));
    page->Control<QTimeEdit>(Page::kTime)->setTime(QTime(3, 3));
    Type(*page, "half typed");
    page->hide();
    // The clock moves while the page is hidden, and showing it again reads the new time.
    Clock::SetNow(QDateTime(QDate(2027, 4, 2), QTime(16, 45)));
    page->show();
    EXPECT_EQ(page->Control<QDateEdit>(Page::kDate)->date(), QDate(2027, 4, 2));
    EXPECT_EQ(page->Control<QTimeEdit>(Page::kTime)->time().hour(), 16);
    EXPECT_EQ(page->Control<QTimeEdit>(Page::kTime)->time().minute(), 45);
    EXPECT_EQ(page->ItemText(Page::kDescription), QString());
    EXPECT_EQ(page->Interval(), 2);
    EXPECT_TRUE(page->IsChecked(Page::kWeekly));
}

TEST_F(RemindersPageTest, CurrentRemindersSoundEvenWhenEmptyAndRefuseToPrintNothing)
{
    auto page = ShownPage();
    // The script is queued before the command because the seam runs it when the modal view opens;
    // while it is open the main shortcuts are off.
    Next<CQuillaDlgReminderView>([](CQuillaDlgReminderView& view) {
        EXPECT_EQ(view.List()->GetRowCount(), 0);
        EXPECT_FALSE(app::MainShortcutsEnabled);
        view.Command(CQuillaDlgReminderView::kPrint);
        view.Command(CCustomDialog::kIdOK);
    });
    page->Command(Page::kShowCurrent);
    // With sound off the view beeps once even when empty, and the shortcuts return when it closes.
    EXPECT_EQ(Attention::Beeps(), 1);
    EXPECT_TRUE(app::MainShortcutsEnabled);
    EXPECT_EQ(Messages(), QStringList{"You must have at least one reminder present in order to "
                                      "print it!"});

    // With the sound switched on the chosen file plays in the background instead.
    SettingsStore::WriteSettingInt(QStringLiteral("RemindersSound"), 1);
    SettingsStore::WriteSettingString(QStringLiteral("RemindersSoundFile"), "/x/bell.wav");
    // "Rent" is monthly on today's date and is listed; "Thursday" is weekly on weekday 4, not
    // today's Wednesday, so it is left out.
    AddReminder(1, Now(), Now(), 0, "Rent");
    AddReminder(2, Now(), Now(), 4, "Thursday");
    Next<CQuillaDlgReminderView>([](CQuillaDlgReminderView& view) {
        EXPECT_EQ(view.List()->GetRowCount(), 1); // the look-ahead is today alone
        EXPECT_EQ(view.List()->GetCellText(0, 0), "Rent");
        EXPECT_EQ(view.List()->GetCellText(0, 1), "Monthly");
        view.Command(CCustomDialog::kIdOK);
    });
    page->Command(Page::kShowCurrent);
    // With sound on, the chosen file plays in the background and replaces the beep.
    ASSERT_EQ(SoundPlayer::Requests().size(), 1u);
    EXPECT_EQ(SoundPlayer::Requests()[0].path, "/x/bell.wav");
    EXPECT_EQ(SoundPlayer::Requests()[0].mode, SoundPlayer::Mode::Background);
}

TEST_F(RemindersPageTest, AlarmSendsOneNotificationPerMinuteAndItsClickShowsTheReminders)
{
    // Registering fills the reminder hooks and the page factory used below.
    RegisterRemindersModule();
    const ReminderHooks& hooks = ModuleRegistry::Reminders();
    ASSERT_TRUE(hooks.computeDueReminders && hooks.checkReminderAlarm &&
                hooks.showCurrentReminders);
    ASSERT_NE(ModuleRegistry::PageFactoryFor(PageSlot::Reminders), nullptr);
    // Weekly on weekday 3 at 10:00 matches the fixed Wednesday 10:00; the 2020 date in the stored
    // time does not keep it from being due.
    AddReminder(2, Now(), QDateTime(QDate(2020, 1, 1), QTime(10, 0)), 3, "Bins <out> & back");

    hooks.computeDueReminders(session);
    // Two checks in the same minute set the alarm flag and send one notification; its body keeps
    // the markup characters as typed and adds the interval text.
    hooks.checkReminderAlarm(session);
    EXPECT_TRUE(app::ReminderAlarmPending);
    hooks.checkReminderAlarm(session);
    ASSERT_EQ(DesktopNotifier::SentNotifications().size(), 1u);
    EXPECT_EQ(DesktopNotifier::SentNotifications()[0].body,
              "Bins <out> & back (every Wednesday at 10:00)");

    Next<CQuillaDlgReminderView>([](CQuillaDlgReminderView& view) {
        EXPECT_EQ(view.List()->GetCellText(0, 0), "Bins <out> & back");
        view.Command(CCustomDialog::kIdOK);
    });
    // Clicking the notification opens the current reminders, answered by the script queued above.
    DesktopNotifier::ClickLast();

    // A minute later nothing rings.
    app::ReminderAlarmPending = false;
    // Sixty seconds later, at 10:01, nothing is due, so the flag stays clear.
    Clock::Advance(60);
    hooks.computeDueReminders(session);
    hooks.checkReminderAlarm(session);
    EXPECT_FALSE(app::ReminderAlarmPending);
    // The registry is process-wide, so the hooks are removed for later tests.
    ModuleRegistry::Clear();
}

TEST_F(RemindersPageTest, EveryControlHasANameAndTheKeysReachThem)
{
    AddReminder(3, Now(), Now(), 0, "Pills");
    auto page = ShownPage();
    EXPECT_EQ(UnnamedFocusable(*page), QStringList());
    // The view is built without being shown and checked the same way.
    CQuillaDlgReminderView view(session);
    EXPECT_EQ(UnnamedFocusable(view), QStringList());

    // Ctrl+Enter adds from the description; Alt+1 pastes the first shortcut text.
    SetShortcutText(1, "Call mum");
    // Key clicks go to the active window, so the test waits for activation first.
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->Item(Page::kDescription)->setFocus();
    QTest::keyClick(page->Item(Page::kDescription), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(page->ItemText(Page::kDescription), "Call mum");
    QTest::keyClick(page->Item(Page::kDescription), Qt::Key_Return, Qt::ControlModifier);
    // The "Pills" reminder plus the one Ctrl+Return added.
    EXPECT_EQ(Table().size(), 2u);
}

} // namespace

namespace {

TEST(DesktopNotifierTest, WithoutASessionBusNothingIsSentAndNothingFails)
{
    // The address is saved, then pointed at a socket path that does not exist, so the real
    // notifier finds no bus.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quilla-test-bus");
    // With the seam off Notify takes the real path and reports the failure by returning false.
    DesktopNotifier::SetSeamEnabled(false);
    EXPECT_FALSE(DesktopNotifier::Instance().Notify("Quilla Reminder", "text"));
    // qgetenv gives an empty value for unset and empty alike, so both are restored as unset.
    if (bus.isEmpty()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }
}

} // namespace

namespace {

class RemindersPrintTest : public RemindersFixture
{
};

TEST_F(RemindersPrintTest, PrintsTheListWithItsTitleAndKeepsTheColumnWidths)
{
    AddReminder(3, Now(), Now(), 0, "Evening pills");
    CQuillaDlgReminder page(session);
    page.show();
    const std::string pdf = folder + "/reminders.pdf";
    PrintService::SetNextOutputPdf(QString::fromStdString(pdf), PrintService::Range::All);
    page.List()->SetColumnWidth(0, 10);
    page.Command(CQuillaDlgReminder::kPrint);
    ASSERT_TRUE(FileExists(pdf));
    // After printing, column 0 reads 256 wide rather than the 10 set before.
    EXPECT_EQ(page.List()->GetColumnWidth(0), 256);
    const std::string text = folder + "/reminders.txt";
    // pdftotext turns the PDF into text; the paths are single-quoted for the shell and a nonzero
    // status fails the test.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    const std::string printed = ReadBytes(text);
    EXPECT_NE(printed.find("Quilla (tm) Suite Reminders"), std::string::npos);
    EXPECT_NE(printed.find("everyday at 10:00"), std::string::npos);
}

} // namespace
