// quillactl due: the due reminders of a window, in the program's order, without a password
// and without touching the diary. The program runs at two hours east of UTC (kTimeZone).

#include "CtlFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ctime>
#include <fstream>

namespace {

// Seconds since 1970 UTC of a local time two hours east of UTC.
std::int64_t At(int y, int mo, int d, int h = 12, int mi = 0)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return static_cast<std::int64_t>(::timegm(&tm)) - 2 * 3600;
}

class DueTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        settingsFile = scratch + "/Quilla.ini";
        ::setenv("QUILLA_SETTINGS_FILE", settingsFile.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QUILLA_SETTINGS_FILE");
        CtlTest::TearDown();
    }
    void Add(std::uint8_t interval, std::int64_t date, std::int64_t time, std::uint8_t weekday,
             const std::string& text)
    {
        auto db = Open();
        db->reminder.SetInterval(interval);
        db->reminder.SetDate(date);
        db->reminder.SetTime(time);
        db->reminder.SetWeekday(weekday);
        db->reminder.SetDescription(text);
        ASSERT_TRUE(db->AddReminder());
    }
    // Wednesday 10 March 2027: a yearly reminder for today, a weekly one for Thursday at
    // 10:00, a deleted one, a daily one at 07:05, a weekly one for Saturday.
    void AddWeek()
    {
        Add(0, At(2001, 3, 10), 0, 0, "Birthday");
        Add(2, 0, At(2027, 1, 1, 10, 0), 4, "Bins out");
        Add(250, 0, 0, 3, "gone");
        Add(3, 0, At(2027, 1, 1, 7, 5), 0, "Pills");
        Add(2, 0, At(2027, 1, 1, 18, 0), 6, "Choir");
    }
    void WriteSettings(const std::string& body)
    {
        std::ofstream(settingsFile) << "[300 Settings]\n" << body;
    }
    std::string settingsFile;
};

TEST_F(DueTest, ListsTheWindowInOrderWithAlarmAndNeedsNoPassword)
{
    AddWeek();
    const auto before = Snapshot(folder);
    const ToolRun text = Run({"due", indexPath, "--days", "1", "--at", "2027-03-10T10:00"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "Reminders due at 2027-03-10T10:00:00+02:00 within 1 day ahead: 3\n"
                        "#1\tYearly\tevery year on the 10 of March\tBirthday\n"
                        "#4\tDaily\teveryday at 07:05\tPills\n"
                        "#2\tWeekly\tevery Thursday at 10:00\tBins out\n");
    // The Thursday reminder rings on Thursday, not at its time on the days before.
    const ToolRun thursday = Run({"due", indexPath, "--days", "0", "--at", "2027-03-11T10:00"});
    ASSERT_EQ(thursday.exitCode, 0) << thursday.err;
    EXPECT_NE(thursday.out.find("\tBins out\talarm\n"), std::string::npos) << thursday.out;

    const ToolRun json =
        Run({"due", indexPath, "--format=json", "--at=2027-03-10T07:05", "--days=3"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(doc["days"].toInt(), 3);
    const QJsonArray due = doc["due"].toArray();
    ASSERT_EQ(due.size(), 4);
    const int records[] = {1, 4, 2, 5};
    const bool alarms[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(due[i].toObject()["record"].toInt(), records[i]) << i;
        EXPECT_EQ(due[i].toObject()["alarm"].toBool(), alarms[i]) << i;
    }
    EXPECT_EQ(due[3].toObject()["occurrence"].toString(), "every Saturday at 18:00");
    EXPECT_EQ(due[3].toObject()["description"].toString(), "Choir");
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(DueTest, WindowComesFromQuillaSettingsElseOneDay)
{
    AddWeek();
    const struct
    {
        const char* settings; // nullptr: no settings file
        std::size_t lines;    // header plus due reminders
    } cases[] = {
        {nullptr, 4},                                   // one day: today's two and Thursday
        {"RemindersShow=1\nRemindersDays=3\n", 5},      // Saturday joins
        {"RemindersShow=0\nRemindersDays=30\n", 3},     // switched off: today alone
        {"ShowReminderOnStart=1\nRemindersDays=5\n", 3} // RemindersShow defaults to off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        std::remove(settingsFile.c_str());
        if (c.settings) {
            WriteSettings(c.settings);
        }
        const ToolRun run = Run({"due", indexPath, "--at", "2027-03-10T12:00"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')),
                  c.lines)
            << run.out;
    }
}

TEST_F(DueTest, WrongUseIsRefusedAndDescriptionsCannotDriveTheTerminal)
{
    Add(3, 0, At(2027, 1, 1, 7, 5), 0, "evil\x1b]0;title\x07");
    const std::vector<std::vector<std::string>> wrong = {
        {"due", indexPath, "--days", "356"},
        {"due", indexPath, "--days", "-1"},
        {"due", indexPath, "--days", "two"},
        {"due", indexPath, "--at", "2027-02-30T10:00"},
        {"due", indexPath, "--at", "2027-03-10"},
        {"due", indexPath, "--format", "xml"},
        {"due"},
        {"due", indexPath, indexPath},
        {"due", indexPath, "--password-file", "x"}};
    for (const auto& args : wrong) {
        SCOPED_TRACE(args.size() > 2 ? args[2] : "args");
        EXPECT_EQ(Run(args).exitCode, 2);
    }
    EXPECT_EQ(Run({"due", scratch + "/Nowhere.qli"}).exitCode, 4);
    const ToolRun help = Run({"due", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("no password is asked"), std::string::npos);

    const ToolRun run = Run({"due", indexPath, "--days", "0"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find("evil?]0;title?"), std::string::npos);
}

} // namespace
