// The planner page, driven by its control ids.

#include "RemindersFixture.h"
#include "controls/CCustomListCtrl.h"
#include "platform/MessageBox.h"
#include "reminders/CQuillaDlgPlanner.h"

#include <QDateTime>
#include <QLineEdit>

using namespace quilla::platform;
using Planner = CQuillaDlgPlanner;

namespace {

// Helpers for the planner tests: they seed the planner table through the diary directly, then read
// the page's list and the stored items back, so each test checks both what is shown and what was
// written.
class PlannerPageTest : public RemindersFixture
{
protected:
    // Opens the diary, fills its planned-record buffer and appends it; 09:15 puts the item inside
    // the given local day. ASSERT_TRUE here returns from this helper only, so the calling test
    // goes on after a failed append.
    void AddItem(const QDate& day, const std::string& text, bool done = false, int priority = 0)
    {
        auto db = Open();
        db->planned.SetDate(QDateTime(day, QTime(9, 15)).toSecsSinceEpoch());
        db->planned.SetDone(done);
        // Narrowed to std::uint8_t, so values outside 0 to 255 would wrap.
        db->planned.SetPriority(static_cast<std::uint8_t>(priority));
        db->planned.SetDescription(text);
        ASSERT_TRUE(db->AddPlanned());
    }
    // The unique_ptr destroys the page at the end of the test body, which runs before TearDown
    // deselects the session.
    std::unique_ptr<Planner> ShownPlanner()
    {
        auto page = std::make_unique<Planner>(session);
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
    // Each call opens the diary afresh, so it shows whatever the page has written so far, in table
    // order.
    std::vector<PlannerRecord> Items()
    {
        std::vector<PlannerRecord> table;
        Open()->LoadPlanned(table);
        return table;
    }
};

TEST_F(PlannerPageTest, AddingGymOverThreeDaysMakesOneItemADayListedLatestDayFirst)
{
    auto page = ShownPlanner();
    EXPECT_EQ(page->ItemText(Planner::kSelectedLine), "No entries yet!");
    EXPECT_EQ(page->ItemText(Planner::kTotalLine), "No entries yet!");

    // The range is inclusive, 10 to 12 March, so one item per day gives three records, stored
    // oldest first.
    page->SelectDays(QDate(2027, 3, 10), QDate(2027, 3, 12));
    page->SetItemText(Planner::kDescription, "Gym");
    // kImportant stores priority 1, which the list shows as "Important".
    page->Command(Planner::kImportant);
    page->Command(Planner::kAdd);
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(items[static_cast<std::size_t>(i)].Date()).date(),
                  QDate(2027, 3, 10 + i));
        EXPECT_EQ(items[static_cast<std::size_t>(i)].Priority(), 1);
    }
    CCustomListCtrl& list = *page->List();
    // Each row's value is the item's table index: index 2, the newest day, is on top and index 0,
    // 10 March, is at the bottom.
    ASSERT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(list.GetRowValue(0), 2); // 12 March's item on top
    EXPECT_EQ(list.GetRowValue(2), 0);
    EXPECT_EQ(Column(list, 1), (QStringList{"Important", "Important", "Important"}));
    // A successful add empties the description and puts the priority choice back on kNormal.
    EXPECT_EQ(page->ItemText(Planner::kDescription), QString());
    EXPECT_TRUE(page->IsChecked(Planner::kNormal));
    // Days holding an item are drawn bold; 13 March, outside the run, is not.
    EXPECT_TRUE(page->IsBold(QDate(2027, 3, 11)));
    EXPECT_FALSE(page->IsBold(QDate(2027, 3, 13)));
}

TEST_F(PlannerPageTest, ARunAcrossTheMonthEndListsOnlyItsOwnDaysAndRunsStopAt28)
{
    for (const QDate& d : {QDate(2027, 1, 1), QDate(2027, 1, 2), QDate(2027, 1, 30),
                           QDate(2027, 1, 31), QDate(2027, 2, 1), QDate(2027, 2, 2)}) {
        // Each description is its ISO date, so column 0 names the day of every row.
        AddItem(d, d.toString(Qt::ISODate).toStdString());
    }
    auto page = ShownPlanner();
    page->SelectDays(QDate(2027, 1, 30), QDate(2027, 2, 2));
    EXPECT_EQ(Column(*page->List(), 0),
              (QStringList{"2027-02-02", "2027-02-01", "2027-01-31", "2027-01-30"}));
    // Runs are capped: a selection from 1 January to 1 March ends on 28 January, 28 days counting
    // the first.
    page->SelectDays(QDate(2027, 1, 1), QDate(2027, 3, 1));
    EXPECT_EQ(page->LastDay(), QDate(2027, 1, 28));
}

TEST_F(PlannerPageTest, ShowAllListsNewestFirstWithDatesAndADayRemovesTheColumn)
{
    AddItem(QDate(1995, 3, 14), "Old");
    AddItem(QDate(2027, 3, 10), "New");
    auto page = ShownPlanner();
    // Show all lists every item, newest first, with a third column holding the long date.
    page->Command(Planner::kShowAll);
    CCustomListCtrl& list = *page->List();
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnHeader(2), "Date");
    EXPECT_EQ(Column(list, 0), (QStringList{"New", "Old"}));
    EXPECT_EQ(list.GetCellText(1, 2), "Tuesday, March 14, 1995");
    page->SelectDays(QDate(2027, 3, 10), QDate(2027, 3, 10));
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(Column(list, 0), QStringList{"New"});
}

TEST_F(PlannerPageTest, TickingADoneMarkUpdatesBothStatisticsLines)
{
    // Three open items on 10 March and one done item on 11 March; the fixture's clock puts the
    // selection on 10 March when the page is shown.
    for (const char* text : {"a", "b", "c"}) {
        AddItem(QDate(2027, 3, 10), text);
    }
    AddItem(QDate(2027, 3, 11), "d", true);
    auto page = ShownPlanner(); // today is 10 March
    EXPECT_EQ(page->ItemText(Planner::kSelectedLine), "SELECTED: done 0 out of 3 = 0.0 %");
    page->List()->SetCheck(1, true);
    // The signal is emitted after SetCheck so the page's handler runs; it stores the mark and
    // recomputes both lines: 1 of 3 is 33.3 %, and with the done item 2 of 4 is 50.0 %.
    emit page->List()->checkStateChanged(1, true);
    EXPECT_EQ(page->ItemText(Planner::kSelectedLine), "SELECTED: done 1 out of 3 = 33.3 %");
    EXPECT_EQ(page->ItemText(Planner::kTotalLine), "TOTAL: done 2 out of 4 = 50.0 %");
    EXPECT_TRUE(Items()[1].Done());
    page->SelectDays(QDate(2027, 3, 20), QDate(2027, 3, 20));
    // A day without items reads differently from an empty diary.
    EXPECT_EQ(page->ItemText(Planner::kSelectedLine), "No entries on the selected day!");
}

TEST_F(PlannerPageTest, ModifyKeepsTheDateAndDeleteStopsAtNo)
{
    AddItem(QDate(2027, 3, 10), "first");
    AddItem(QDate(2027, 3, 10), "second");
    auto page = ShownPlanner();
    page->List()->SelectRow(1); // "second" (rows keep table order within a day)
    EXPECT_EQ(page->ItemText(Planner::kDescription), "second");
    // Changing the day does not drop the picked item: Modify still changes "second" and keeps its
    // date of 10 March.
    page->SelectDays(QDate(2027, 4, 1), QDate(2027, 4, 1));
    page->SetItemText(Planner::kDescription, "changed");
    page->Command(Planner::kModify);
    EXPECT_EQ(Items()[1].Description(), "changed");
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(Items()[1].Date()).date(), QDate(2027, 3, 10));

    page->SelectDays(QDate(2027, 3, 10), QDate(2027, 3, 10));
    page->List()->SelectRow(0);
    page->List()->SelectRow(1);
    // Answers are used in order: Yes removes "first", No on "changed" ends the deletion.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    MessageBox::QueueAnswer(MessageAnswer::No);
    page->Command(Planner::kDelete);
    EXPECT_EQ(Messages(), (QStringList{"Are you sure you wish to delete first?",
                                       "Are you sure you wish to delete changed?"}));
    EXPECT_EQ(Column(*page->List(), 0), QStringList{"changed"});
}

TEST_F(PlannerPageTest, EmptyListRefusesToPrintAndEveryControlHasAName)
{
    auto page = ShownPlanner();
    // With no items both commands refuse with a message, in command order.
    page->Command(Planner::kPrint);
    page->Command(Planner::kDelete);
    EXPECT_EQ(Messages(),
              (QStringList{"You must have at least one planner present in order to print it!",
                           "You must have at least one planner entry selected in order to delete "
                           "it!"}));
    EXPECT_EQ(UnnamedFocusable(*page), QStringList());
}

} // namespace
