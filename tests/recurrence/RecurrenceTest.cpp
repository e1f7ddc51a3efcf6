// The reminder rules under two time zones: UTC, and New York, whose daylight saving starts
// on 14 March 2027 and ends on 1 November 2026, inside several of the windows below.

#include "DiaryFixture.h"
#include "ZoneScope.h"
#include "recurrence/DueReminderList.h"
#include "recurrence/ReminderRules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quilla::recurrence;

namespace {

// Builds one reminder from its parts: date and time are seconds since 1970, and the weekday
// defaults to 0, which WeekdayName gives as Sunday.
ReminderRecord Reminder(std::uint8_t interval, std::int64_t date, std::int64_t time,
                        std::uint8_t weekday = 0, const std::string& text = "r")
{
    ReminderRecord r;
    r.SetInterval(interval);
    r.SetDate(date);
    r.SetTime(time);
    r.SetWeekday(weekday);
    r.SetDescription(text);
    return r;
}

// Each TEST_P on this fixture runs once per zone named below; the zone member sets TZ when the
// fixture is built and restores the old value when it is destroyed.
class Zoned : public ::testing::TestWithParam<const char*>
{
protected:
    ZoneScope zone{GetParam()};
};

// Two zones, so every expected value in the Zoned tests has to hold both in UTC and in New York.
INSTANTIATE_TEST_SUITE_P(Zones, Zoned, ::testing::Values("UTC", "America/New_York"));

// ---- Texts ----------------------------------------------------------------------------------

TEST_P(Zoned, NamesAndOccurrenceTexts)
{
    // The yearly and monthly texts take only the day and month from this date; the clock part of
    // each text comes from nineThirty.
    const std::int64_t march5 = LocalSeconds(2027, 3, 5, 0, 30);
    const std::int64_t nineThirty = LocalSeconds(2026, 11, 1, 9, 30); // the day summer time ends
    // On the day summer time starts in New York the daily text still reads 07:05, so times are
    // shown as local clock time.
    const std::int64_t sevenFive = LocalSeconds(2027, 3, 14, 7, 5);   // the day it starts
    struct Case
    {
        std::uint8_t interval;
        std::uint8_t weekday;
        const char* name;
        const char* occurrence;
    } cases[] = {
        {0, 3, "Yearly", "every year on the 05 of March"},
        {1, 3, "Monthly", "on the 05 day of every month"},
        {2, 1, "Weekly", "every Monday at 09:30"},
        {3, 1, "Daily", "everyday at 09:30"},
        {4, 5, "Bi-Weekly", "every other Friday at 09:30"},
        {250, 1, "", ""},
        {5, 1, "", ""},
    };
    // Codes 250 and 5 expect an empty name and an empty text: only codes 0 to 4 have either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReminderIntervalName(c.interval), c.name);
        EXPECT_EQ(FormatReminderOccurrence(Reminder(c.interval, march5, nineThirty, c.weekday)),
                  c.occurrence);
    }
    // A daily reminder with date 0 still gets its text, since only its time of day is used.
    EXPECT_EQ(FormatReminderOccurrence(Reminder(3, 0, sevenFive)), "everyday at 07:05");
    EXPECT_EQ(WeekdayName(0), "Sunday");
    EXPECT_EQ(WeekdayName(6), "Saturday");
    // Only 0 to 6 have weekday names; 7 gives an empty string.
    EXPECT_EQ(WeekdayName(7), "");
}

// ---- Due list -------------------------------------------------------------------------------

struct DueCase
{
    const char* what;
    // The moment is the local date and hour given here; the test adds 30 minutes to it.
    int nowYear, nowMonth, nowDay, nowHour;
    // The number of days after today that the window covers; 0 means today only.
    int lookAhead;
    // Each reminder: interval, date (y m d), weekday, time of day hour.
    struct R
    {
        std::uint8_t interval;
        // A year of 0 means no date: the test then stores date 0, as weekly reminders carry only
        // their weekday.
        int y, m, d;
        std::uint8_t weekday;
    };
    std::vector<R> table;
    // Expected table positions, in the order DuePositions returns them.
    std::vector<std::int32_t> due;
};

// 2027-03-10 is a Wednesday (3); 2026-12-30 a Wednesday; 2027-03-13 a Saturday.
const DueCase kDueCases[] = {
    {"today only: a weekly for tomorrow is not due",
     2027,
     3,
     10,
     12,
     0,
     {{2, 2020, 1, 1, 4}, {3, 2020, 1, 1, 0}, {0, 2001, 3, 10, 0}, {1, 2026, 1, 10, 0}},
     {1, 2, 3}},
    {"tomorrow's weekly comes after today's reminders",
     2027,
     3,
     10,
     12,
     1,
     {{2, 2020, 1, 1, 4}, {1, 2026, 5, 10, 0}, {2, 2020, 1, 1, 3}},
     {1, 2, 0}},
    {"a six-day window lists every weekly once, by its first day",
     2027,
     3,
     10,
     12,
     6,
     {{2, 0, 0, 0, 0},
      {2, 0, 0, 0, 1},
      {2, 0, 0, 0, 2},
      {2, 0, 0, 0, 3},
      {2, 0, 0, 0, 4},
      {2, 0, 0, 0, 5},
      {2, 0, 0, 0, 6}},
     {3, 4, 5, 6, 0, 1, 2}},
    {"a longer window still lists each once",
     2027,
     3,
     10,
     12,
     30,
     {{2, 0, 0, 0, 2}, {1, 2026, 1, 11, 0}, {0, 2000, 3, 12, 0}},
     {1, 2, 0}},
    {"29 February is not due in a common year", 2027, 2, 20, 12, 20, {{0, 2024, 2, 29, 0}}, {}},
    {"29 February is due in a leap year", 2028, 2, 20, 12, 20, {{0, 2024, 2, 29, 0}}, {0}},
    {"the 31st is not due in April", 2027, 4, 1, 12, 29, {{1, 2026, 1, 31, 0}}, {}},
    {"the 31st is due in May", 2027, 5, 1, 12, 30, {{1, 2026, 1, 31, 0}}, {0}},
    {"the 30th is never due in February", 2027, 2, 1, 12, 27, {{1, 2026, 1, 30, 0}}, {}},
    {"a window across New Year finds early January",
     2026,
     12,
     30,
     12,
     5,
     {{0, 2019, 1, 2, 0}, {0, 2019, 12, 30, 0}, {0, 2019, 1, 5, 0}},
     {1, 0}},
    {"a daily is due today only, among today's",
     2027,
     3,
     10,
     12,
     3,
     {{0, 2001, 3, 11, 0}, {3, 2027, 1, 1, 0}, {2, 0, 0, 0, 3}},
     {1, 2, 0}},
    {"summer time starting inside the window keeps the calendar days (late evening)",
     2027,
     3,
     13,
     23,
     3,
     {{0, 2000, 3, 16, 0}, {0, 2000, 3, 17, 0}, {2, 0, 0, 0, 0}, {1, 2020, 1, 13, 0}},
     {3, 2, 0}},
    {"summer time ending inside the window (just after midnight)",
     2026,
     10,
     31,
     0,
     2,
     {{0, 2000, 11, 2, 0}, {0, 2000, 11, 3, 0}, {0, 2000, 11, 1, 0}},
     {2, 0}},
    {"deleted and unknown codes are never due",
     2027,
     3,
     10,
     12,
     10,
     {{250, 2027, 3, 10, 3}, {4, 2027, 3, 10, 3}, {7, 2027, 3, 10, 3}},
     {}},
};

// Every reminder gets the same time of day, 08:00 on 1 June 2020, so within one day the order here
// is never decided by time.
TEST_P(Zoned, DueListFollowsTheWindowDayByDay)
{
    for (const DueCase& c : kDueCases) {
        SCOPED_TRACE(c.what);
        std::vector<ReminderRecord> table;
        for (const auto& r : c.table) {
            const std::int64_t date = r.y == 0 ? 0 : LocalSeconds(r.y, r.m, r.d, 0, 0);
            table.push_back(Reminder(r.interval, date, LocalSeconds(2020, 6, 1, 8, 0), r.weekday));
        }
        // Only now->date reaches DuePositions, so the hour matters only in how the local moment
        // maps to a calendar day, as in the 23:30 and 00:30 cases near the clock changes.
        const auto now = ToLocal(LocalSeconds(c.nowYear, c.nowMonth, c.nowDay, c.nowHour, 30));
        ASSERT_TRUE(now.has_value());
        // For example, in the second case (Wednesday, look-ahead 1) the monthly for the 10th (1)
        // and Wednesday's weekly (2) come first, then Thursday's weekly (0): {1, 2, 0}.
        EXPECT_EQ(DueReminderList::DuePositions(table, now->date, c.lookAhead), c.due);
    }
}

// A first argument of 0 gives 0 whatever the days; otherwise the days are held between 0 and 355,
// so 9999 gives 355 and -3 gives 0.
TEST(LookAhead, ShowSwitchAndLimits)
{
    EXPECT_EQ(LookAheadDays(0, 40), 0);
    EXPECT_EQ(LookAheadDays(1, 1), 1);
    EXPECT_EQ(LookAheadDays(1, 355), 355);
    EXPECT_EQ(LookAheadDays(1, 9999), 355);
    EXPECT_EQ(LookAheadDays(1, -3), 0);
}

TEST(CivilDate, DayArithmeticMatchesTheCalendar)
{
    // Day number 0 is 1 January 1970, a Thursday (4, counting Sunday as 0).
    const CivilDate d = CivilDate::FromDayNumber(0);
    EXPECT_EQ(d.year, 1970);
    EXPECT_EQ(d.weekday, 4);
    // 28 February 2024 plus one day is the 29th, since 2024 is a leap year.
    const CivilDate leap = CivilDate{2024, 2, 28, 3}.Plus(1);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    const CivilDate newYear = CivilDate{2026, 12, 31, 4}.Plus(1);
    EXPECT_EQ(newYear.year, 2027);
    EXPECT_EQ(newYear.weekday, 5);
    // Day -1 is Wednesday 31 December 1969, so negative day numbers step back into the previous
    // year.
    EXPECT_EQ(CivilDate::FromDayNumber(-1).weekday, 3);
    EXPECT_EQ(CivilDate::FromDayNumber(-1).year, 1969);
}

// ---- The list against a diary on disk ------------------------------------------------------

class ZonedDiary : public DiaryTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // Fills the DiaryChoice so that ComputeDueReminders finds an open, loaded diary once the first
    // prompt is closed.
    void SetUp() override
    {
        DiaryTest::SetUp();
        choice.indexPath = indexPath;
        choice.extLoc = static_cast<std::uint16_t>(indexPath.size() - 4);
        choice.firstPromptClosed = true;
        choice.diaryLoaded = true;
        choice.options.reporter = &reporter;
    }
    // Each reminder is added through its own storage object from Open().
    void Add(const ReminderRecord& r)
    {
        auto db = Open();
        db->reminder = r;
        ASSERT_TRUE(db->AddReminder());
    }
    // Declared after the DiaryTest base, so TZ is set only once that base is built, and before
    // SetUp runs.
    ZoneScope zone{GetParam()};
    DiaryChoice choice;
    DueReminderList list;
};

INSTANTIATE_TEST_SUITE_P(Zones, ZonedDiary, ::testing::Values("UTC", "America/New_York"));

TEST_P(ZonedDiary, AlarmRingsOnlyOnTheReminderOwnDay)
{
    // Wednesday 10 March 2027, a look-ahead of 3 days. The weekly reminder for Friday at 10:00
    // is listed ahead but must not ring today; the one for Wednesday at 11:00 and the daily at
    // 07:05 ring; the yearly and monthly ones fall today and carry 10:00, yet never ring.
    const std::int64_t ten = LocalSeconds(2027, 3, 1, 10, 0);
    Add(Reminder(2, 0, ten, 5));
    Add(Reminder(0, LocalSeconds(2001, 3, 10), ten));
    Add(Reminder(1, LocalSeconds(2001, 1, 10), ten));
    Add(Reminder(3, 0, LocalSeconds(2027, 3, 1, 7, 5)));
    Add(Reminder(2, 0, LocalSeconds(2027, 3, 1, 11, 0), 3));
    ASSERT_TRUE(list.ComputeDueReminders(choice, LocalSeconds(2027, 3, 10, 9, 0), 3));
    // Table order is weekly Friday, yearly, monthly, daily, weekly Wednesday; today's four come
    // first in table order, then Friday's weekly, which falls inside the 3-day window.
    EXPECT_EQ(list.Positions(), (std::vector<std::int32_t>{1, 2, 3, 4, 0}));

    // Each moment, with whether any reminder must ring then: on the 10th only 11:00 (Wednesday's
    // weekly) and 07:05 (the daily) ring, and 11:01 does not; on Friday the 12th the Friday weekly
    // rings at 10:00.
    const struct
    {
        int day, hour, minute;
        bool rings;
    } minutes[] = {{10, 10, 0, false}, {10, 11, 0, true}, {10, 11, 1, false}, {10, 7, 5, true},
                   {10, 0, 0, false},  {12, 10, 0, true}, {12, 11, 0, false}, {12, 7, 5, true}};
    for (const auto& m : minutes) {
        SCOPED_TRACE(std::to_string(m.day) + " " + std::to_string(m.hour) + ":" +
                     std::to_string(m.minute));
        const std::int64_t at = LocalSeconds(2027, 3, m.day, m.hour, m.minute);
        // The list is computed again for each moment before the alarm is asked about it.
        ASSERT_TRUE(list.ComputeDueReminders(choice, at, 3));
        EXPECT_EQ(list.CheckReminderAlarm(choice, at), m.rings);
    }
    // The shared rule itself (quillactl due's "alarm" flag asks it too).
    const auto friday = ToLocal(LocalSeconds(2027, 3, 12, 10, 0));
    const auto monday = ToLocal(LocalSeconds(2027, 3, 8, 10, 0));
    ASSERT_TRUE(friday && monday);
    EXPECT_TRUE(RingsAt(Reminder(2, 0, ten, 5), *friday));
    EXPECT_FALSE(RingsAt(Reminder(2, 0, ten, 5), *monday));
    // No diary open: never.
    choice.diaryLoaded = false;
    EXPECT_FALSE(list.CheckReminderAlarm(choice, LocalSeconds(2027, 3, 10, 7, 5)));
}

// The yearly and monthly reminders are both dated and timed for exactly now: they are listed, but
// the alarm never rings for them.
TEST_P(ZonedDiary, YearlyAndMonthlyNeverRing)
{
    const std::int64_t ten = LocalSeconds(2027, 3, 10, 10, 0);
    Add(Reminder(0, ten, ten));
    Add(Reminder(1, ten, ten));
    ASSERT_TRUE(list.ComputeDueReminders(choice, ten, 0));
    EXPECT_EQ(list.Positions().size(), 2u);
    EXPECT_FALSE(list.CheckReminderAlarm(choice, ten));
}

// Of the four reminders, only the two dailies are due on Wednesday 10 March.
TEST_P(ZonedDiary, DailyRemindersSortByTheWholeStoredTime)
{
    // 18:00 entered yesterday stays before 09:00 entered today.
    Add(Reminder(0, LocalSeconds(2000, 1, 1), 0));
    Add(Reminder(3, 0, LocalSeconds(2027, 3, 10, 9, 0), 0, "today nine"));
    Add(Reminder(2, 0, 0, 1, "weekly"));
    Add(Reminder(3, 0, LocalSeconds(2027, 3, 9, 18, 0), 0, "yesterday six"));
    ASSERT_TRUE(Open()->SortReminderTable());
    ASSERT_TRUE(list.ComputeDueReminders(choice, LocalSeconds(2027, 3, 10, 12, 0), 0));
    EXPECT_EQ(list.Positions(), (std::vector<std::int32_t>{0, 1}));
    auto db = Open();
    db->reminder_index = 0;
    ASSERT_TRUE(db->ReadReminder());
    // After sorting, position 0 holds the 18:00 daily from the 9th, so the sort compares the whole
    // stored seconds, not just the time of day.
    EXPECT_EQ(db->reminder.Description(), "yesterday six");
}

TEST_P(ZonedDiary, ListStaysAsItWasUntilThereIsSomethingToComputeFrom)
{
    const std::int64_t now = LocalSeconds(2027, 3, 10, 12, 0);
    Add(Reminder(3, 0, now));
    Add(Reminder(3, 0, now));

    DiaryChoice notYet = choice;
    notYet.firstPromptClosed = false;
    // Before the first prompt is closed, nothing is computed and the list stays empty.
    EXPECT_FALSE(list.ComputeDueReminders(notYet, now, 0));
    EXPECT_TRUE(list.Empty());

    ASSERT_TRUE(list.ComputeDueReminders(choice, now, 0));
    EXPECT_EQ(list.Positions().size(), 2u);

    DiaryChoice none = choice;
    none.indexPath.clear();
    // With no index path the call fails but keeps the two positions it had.
    EXPECT_FALSE(list.ComputeDueReminders(none, now, 0));
    EXPECT_EQ(list.Positions().size(), 2u);

    // The last reminders deleted: the old list is kept, and the alarm does not use it.
    ASSERT_TRUE(Open()->MarkReminderDeleted(1));
    ASSERT_TRUE(Open()->MarkReminderDeleted(0));
    ASSERT_TRUE(Open()->PurgeReminders());
    // With no reminders left, the call fails and the old two positions stay, yet the alarm does
    // not ring from them.
    EXPECT_FALSE(list.ComputeDueReminders(choice, now, 0));
    EXPECT_EQ(list.Positions().size(), 2u);
    EXPECT_FALSE(list.CheckReminderAlarm(choice, now));
}

TEST_P(ZonedDiary, LoadRemindersReadsTheWholeTableInOrder)
{
    for (int i = 0; i < 5; ++i) {
        // Five dailies whose times are 0 to 4 seconds, described n0 to n4.
        Add(Reminder(3, 0, i, 0, "n" + std::to_string(i)));
    }
    std::vector<ReminderRecord> all;
    auto db = Open();
    ASSERT_TRUE(db->LoadReminders(all));
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(db->reminder_count, 5);
    // The last record loaded is the last one added, so LoadReminders returns the table in its
    // stored order.
    EXPECT_EQ(all[4].Description(), "n4");
}

} // namespace
