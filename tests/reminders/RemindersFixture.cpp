/*
 * Prepares and undoes the shared state of the reminders tests: a diary selected and opened in the
 * session, a fixed clock, the modal-window and storage-report seams, and the process-wide reminder
 * flags. SetUp runs the base setup first, and TearDown undoes its own steps before the base
 * teardown. The helpers write reminders and shortcut texts through the diary and read back the
 * reminder table, the message boxes shown and the focusable controls without accessible names.
 */
#include "RemindersFixture.h"

#include "appstate/AppState.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "reminders/RemindersRuntime.h"

#include <QAccessible>
#include <QWidget>

using namespace quilla::platform;

void RemindersFixture::SetUp()
{
    DiaryTest::SetUp();
    platform = std::make_unique<PlatformTestMode>();
    Clock::SetNow(Now());
    ModalRunner::SetSeamEnabled(true);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(&reporter);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
    session.SetFirstPromptClosed();
    // These flags are process-wide, so each test starts with no alarm pending and the main
    // shortcuts on.
    app::ReminderAlarmPending = false;
    app::MainShortcutsEnabled = true;
    RemindersRuntime::Reset();
}

void RemindersFixture::TearDown()
{
    // A script still queued means Next was given a window that never opened.
    EXPECT_EQ(ModalRunner::PendingScripts(), 0) << "a window the test expected did not open";
    ModalRunner::SetSeamEnabled(false);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    app::ReminderAlarmPending = false;
    RemindersRuntime::Reset();
    platform.reset();
    DiaryTest::TearDown();
}

// k is 1-based and stored at k - 1, so shortcut 1 goes to slot 0; the configuration is read first
// so its other fields survive the write, then the session reloads the names.
void RemindersFixture::SetShortcutText(int k, const std::string& text)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    db->config.SetShortcutText(k - 1, text);
    ASSERT_TRUE(db->WriteConfig());
    session.LoadNames();
}

void RemindersFixture::AddReminder(std::uint8_t interval, const QDateTime& date,
                                   const QDateTime& time, std::uint8_t weekday,
                                   const std::string& text)
{
    auto db = Open();
    db->reminder.SetInterval(interval);
    db->reminder.SetDate(date.toSecsSinceEpoch());
    db->reminder.SetTime(time.toSecsSinceEpoch());
    db->reminder.SetWeekday(weekday);
    db->reminder.SetDescription(text);
    ASSERT_TRUE(db->AddReminder());
}

std::vector<ReminderRecord> RemindersFixture::Table()
{
    std::vector<ReminderRecord> table;
    Open()->LoadReminders(table);
    return table;
}

QStringList RemindersFixture::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

QStringList RemindersFixture::UnnamedFocusable(QWidget& window)
{
    QStringList unnamed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Widgets without tab focus, those with a focus proxy and the inner parts of spin boxes
        // and combo boxes are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->focusProxy() != nullptr ||
            w->inherits("QAbstractSpinBoxPrivate") ||
            w->parentWidget()->inherits("QAbstractSpinBox") ||
            w->parentWidget()->inherits("QComboBox")) {
            continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A widget with no accessible interface counts as unnamed too; each entry is its class
        // name and object name.
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                           w->objectName();
        }
    }
    return unnamed;
}
