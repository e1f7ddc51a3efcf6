// quilla_reminders_demo [--skin NAME] [--show reminders|current|planner] [--quit-after MS]
// Shows one of the reminder windows over a small diary made in a temporary folder, under a
// chosen skin, for looking at them (not shipped).

#include "platform/Clock.h"
#include "reminders/CQuillaDlgPlanner.h"
#include "reminders/CQuillaDlgReminder.h"
#include "reminders/CQuillaDlgReminderView.h"
#include "reminders/RemindersRuntime.h"
#include "session/DiarySession.h"
#include "skin/SkinLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

void MakeDiary(const QString& index)
{
    // Writes a fresh diary at the index path: five reminders and four planned items, each dated at
    // the pinned clock's present moment or the day after.
    CDiaryDatabase db(0, index.toStdString(), static_cast<std::uint16_t>(index.size() - 3));
    const QDateTime now = quilla::platform::Clock::Now();
    struct R
    {
        std::uint8_t interval;
        int weekday;
        const char* text;
    } reminders[] = {{0, 0, "Anna's birthday"},
                     {1, 0, "Pay the rent"},
                     {2, 3, "Choir practice"},
                     {3, 0, "Evening pills"},
                     {2, 5, "Bins out"}};
    // db.reminder acts as a working record: each field is set and then AddReminder appends it, so
    // every reminder gets the same date and time.
    for (const R& r : reminders) {
        db.reminder.SetInterval(r.interval);
        db.reminder.SetDate(now.toSecsSinceEpoch());
        db.reminder.SetTime(now.toSecsSinceEpoch());
        db.reminder.SetWeekday(static_cast<std::uint8_t>(r.weekday));
        db.reminder.SetDescription(r.text);
        db.AddReminder();
    }
    // The table is sorted once, after every reminder is in.
    db.SortReminderTable();
    const char* items[] = {"Gym", "Dentist at 3", "Buy stamps", "Call the bank"};
    // i % 2 gives today, tomorrow, today, tomorrow; only the first item is done and only the
    // second has priority 1.
    for (int i = 0; i < 4; ++i) {
        db.planned.SetDate(now.addDays(i % 2).toSecsSinceEpoch());
        db.planned.SetDone(i == 0);
        db.planned.SetPriority(static_cast<std::uint8_t>(i == 1 ? 1 : 0));
        db.planned.SetDescription(items[i]);
        db.AddPlanned();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("show"), QStringLiteral("reminders, current or planner."),
                      QStringLiteral("window"), QStringLiteral("reminders")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    // Without a loadable skin, named or fallback, the demo exits with 1 before any window exists.
    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    // The folder and the diary in it are removed when folder goes out of scope at the end of main.
    QTemporaryDir folder;
    const QString index = folder.filePath(QStringLiteral("Demo.qli"));
    // The clock is pinned to one moment so the diary's dates and the due list come out the same on
    // every run.
    quilla::platform::Clock::SetNow(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    MakeDiary(index);
    DiarySession session;
    session.Select(index, static_cast<std::uint16_t>(index.toUtf8().size() - 3),
                   QStringLiteral("Demo"));
    // Marked opened with its first prompt closed, the session looks to the windows like a diary
    // the user has opened.
    session.MarkOpened();
    session.SetFirstPromptClosed();

    const QString show = parser.value(QStringLiteral("show"));
    // Declared after session, so the window, which holds a reference to it, is destroyed first.
    std::unique_ptr<QWidget> window;
    if (show == QLatin1String("current")) {
        // The view's Fill reads its rows from the due list, so the list must be computed before
        // the view is built; otherwise the list would show nothing.
        RemindersRuntime::ComputeDueReminders(session);
        window = std::make_unique<CQuillaDlgReminderView>(session);
    } else if (show == QLatin1String("planner")) {
        window = std::make_unique<CQuillaDlgPlanner>(session);
    } else {
        window = std::make_unique<CQuillaDlgReminder>(session);
    }
    window->move(0, 0);
    window->show();
    if (parser.isSet(QStringLiteral("quit-after"))) {
        // A value that is not a number reads as 0, which quits on the first pass of the event
        // loop.
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           &QApplication::quit);
    }
    return app.exec();
}
