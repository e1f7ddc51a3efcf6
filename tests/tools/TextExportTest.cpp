/*
 * Checks how the text export turns single records into pipe-separated lines, and how the export
 * window writes a whole table to a file. The line tests build reminder and planner records from
 * local times and compare each line exactly, including its CR LF ending. The window test first
 * fills the destination with older bytes, so the exact comparison also shows that the export
 * replaces the file rather than writing over its start.
 */
#include "tools/TextExport.h"

#include "DiaryFixture.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "tools/CQuillaDlgExportText.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Builds a seconds-since-epoch value for a local wall-clock time. Setting tm_isdst to -1 lets
// mktime decide daylight saving itself, so the hour set here is the hour the export reads back,
// whatever the season.
std::int64_t Local(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

TEST(TextExportLines, RemindersAndPlannedItemsReadAsThePlannerShowsThem)
{
    // As the expected lines show, interval picks the repeat kind: 0 yearly, 1 monthly, 2 weekly
    // and 3 daily. The value 250 matches none of them and gives an empty line. Weekday only shows
    // in the weekly line, where 1 reads Monday.
    struct Case
    {
        std::uint8_t interval;
        std::uint8_t weekday;
        std::int64_t when;
        std::string line;
    };
    const std::vector<Case> cases{
        {0, 0, Local(2024, 3, 5, 9, 0), "Birthday|Yearly|every year on the 05 of March\r\n"},
        {1, 0, Local(2024, 3, 7, 9, 0), "Birthday|Monthly|on the 07 day of every month\r\n"},
        {2, 1, Local(2024, 3, 4, 7, 30), "Birthday|Weekly|every Monday at 07:30\r\n"},
        {3, 0, Local(2024, 3, 4, 21, 5), "Birthday|Daily|everyday at 21:05\r\n"},
        {250, 0, Local(2024, 3, 4, 21, 5), ""},
    };
    for (const Case& c : cases) {
        ReminderRecord r;
        r.SetDescription("Birthday");
        r.SetInterval(c.interval);
        r.SetWeekday(c.weekday);
        r.SetDate(c.when);
        // The same timestamp serves as both date and time, and each kind shows only its own part.
        // For example, the weekly line shows just 07:30 and the yearly line just 05 of March.
        r.SetTime(c.when);
        EXPECT_EQ(TextExport::ReminderLine(r), c.line);
    }
    PlannerRecord p;
    p.SetDescription("Dentist");
    p.SetDate(Local(2024, 3, 5, 12, 0));
    p.SetDone(true);
    p.SetPriority(0);
    // Priority 0 reads Normal and 1 Important. The date is spelled out with its weekday, so
    // 2024-03-05 becomes "Tuesday, March 05, 2024".
    EXPECT_EQ(TextExport::PlannerLine(p), "Dentist|Normal|Tuesday, March 05, 2024|Done\r\n");
    p.SetDone(false);
    p.SetPriority(1);
    EXPECT_EQ(TextExport::PlannerLine(p), "Dentist|Important|Tuesday, March 05, 2024|Not done\r\n");
}

class TextExportTest : public DiaryTest
{
};

TEST_F(TextExportTest, AnEmptyContactTableGivesTheHeaderAndTheNoticeAndAFileIsReplacedWhole)
{
    quilla::platform::PlatformTestMode platform;
    auto db = Open();
    ASSERT_TRUE(db->AddressCount());
    DiarySession session;
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    const std::string out = folder + "/contacts.txt";
    // If any of these older bytes survived the export, the exact comparison below would fail.
    WriteBytes(out, "an older, longer export that must go");
    CQuillaDlgExportText window(session);
    window.SelectTable(TextExport::Table::Contacts);
    window.SetDestination(QString::fromStdString(out));
    ASSERT_TRUE(window.Start());
    // With no contacts, the file holds only the header row of column names followed by the notice
    // text.
    EXPECT_EQ(ReadBytes(out), std::string("Name|Company|Address|Phone (home)|Phone (work)|Phone "
                                          "(mobile)|Fax|E-mail|WWW Site|Miscellaneous\r\n") +
                                  TextExport::Notice());
}

} // namespace
