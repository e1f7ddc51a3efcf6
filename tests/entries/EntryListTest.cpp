// The entries list page: filling, new, edit, delete, moving through the list, the password of
// a diary's first entry.

#include "EntriesTest.h"
#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;
using quilla::platform::SettingsStore;

namespace {

// Sets the description field on the editor's diary page; it is used inside NextEditor scripts so
// that the entry a later New or Edit saves carries this description.
void Describe(CQuillaPDAvari& editor, const QString& description)
{
    editor.DiaryPage()->Control<QLineEdit>(CQuillaPPDiary::kDescription)->setText(description);
}

} // namespace

// The entries are added out of date order (Day 2 first), so the three rows show that the list
// sorts by date: Day 0, Day 1, Day 2. The Day 0 entry has an empty description, which the list
// shows as "n/a".
TEST_F(EntriesTest, FillsNineColumnsInDateOrderAndSelectsTheLast)
{
    Add(Day(2), "Third", "c", {"", "x", "", "", ""}, true);
    Add(Day(0), "", "a");
    Add(Day(1), "Second", "b");
    auto page = MakePage();
    CCustomListCtrl* list = page->List();
    ASSERT_EQ(list->GetColumnCount(), 9);
    EXPECT_EQ(Descriptions(*page), (QStringList{"n/a", "Second", "Third"}));
    // Row 0 is the Day 0 entry, so its cells fix how a date is written (day, short month, year,
    // weekday), with the time in column 1.
    EXPECT_EQ(list->GetCellText(0, 0), QStringLiteral("10 - Mar - 2026, Tue"));
    EXPECT_EQ(list->GetCellText(0, 1), QStringLiteral("12:00:00"));
    // Columns 3 to 8 hold one mark each, "X" or "-". The Day 2 entry was added with text only in
    // the second of its five slots and with the true flag, and exactly two of its six marks are
    // "X".
    QStringList marks;
    for (int c = 3; c < 9; ++c) {
        marks << list->GetCellText(2, c);
    }
    EXPECT_EQ(marks, (QStringList{"X", "-", "X", "-", "-", "-"}));
    // Filling selects the last row, the latest date, and shows its entry in the viewer, whose text
    // TypeText reads.
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(TypeText(*page).contains(QStringLiteral("Third")));
}

TEST_F(EntriesTest, ColumnWidthsAreKeptUnderRecordsList)
{
    {
        auto page = MakePage();
        page->List()->SetColumnWidth(2, 140);
    }
    // Flush comes before the read so that the stored value is checked, not a pending one.
    SettingsStore::Flush();
    // The key is "recordsList" followed by the column number in two digits, so column 2 gives
    // "recordsList 02".
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("recordsList 02"), 0), 140);
    auto again = MakePage();
    EXPECT_EQ(again->List()->GetColumnWidth(2), 140);
    // Column 0 was never resized, so it keeps its default width of 110.
    EXPECT_EQ(again->List()->GetColumnWidth(0), 110);
}

TEST_F(EntriesTest, EmptyDiaryNewListsTheOnlyEntrySelectedAndOnlyTheFirstAsksThePassword)
{
    // With no entries yet and the session needing a password, the list starts disabled.
    session.SetNeedsPassword(true);
    auto page = MakePage();
    EXPECT_FALSE(page->List()->isEnabled());
    NextEditor([](CQuillaPDAvari& e) { Describe(e, QStringLiteral("First")); });
    // The first New runs the password prompt once and shows a message about creating a new diary
    // before the editor saves "First".
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_EQ(promptRuns, 1);
    EXPECT_TRUE(Messages().value(0).startsWith(QStringLiteral("You are creating a new diary")));
    EXPECT_TRUE(page->List()->isEnabled());
    EXPECT_EQ(Descriptions(*page), QStringList{"First"});
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{0});
    // Saving the first entry clears the session's need for a password, so the second New leaves
    // promptRuns at 1.
    EXPECT_FALSE(session.NeedsPassword());

    NextEditor([](CQuillaPDAvari& e) { Describe(e, QStringLiteral("Second")); });
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_EQ(promptRuns, 1);
    // A fresh Open reads the stored files, so these checks see what was written rather than the
    // page's rows.
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    // Both stored entries carry the same password, so the second entry takes the first one's
    // password without asking again.
    EXPECT_EQ(db->entry.Password(), "secret");
    EXPECT_EQ(db->entry.Question(0), "Pet?");
    ASSERT_TRUE(db->NextEntry(true));
    EXPECT_EQ(db->entry.Password(), "secret");
}

TEST_F(EntriesTest, CancelledPasswordPromptCreatesNothing)
{
    session.SetNeedsPassword(true);
    // With promptPassword cleared the prompt counts as cancelled, so New opens no editor and
    // writes no index file.
    promptPassword.clear();
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_EQ(EditorRuns(), 0);
    EXPECT_FALSE(FileExists(indexPath));
}

TEST_F(EntriesTest, WithoutOpenDiaryNewAndEditSayWhy)
{
    auto page = MakePage();
    // Deselect runs after MakePage, so the page exists while no diary is open; New and Edit each
    // refuse with the same message.
    session.Deselect();
    page->Command(CQuillaDlgDiary::kNew);
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_EQ(Messages(), (QStringList{"You must open or create a diary first!",
                                       "You must open or create a diary first!"}));
}

TEST_F(EntriesTest, MovingThroughTheList)
{
    Add(Day(0), "A");
    Add(Day(1), "B");
    Add(Day(2), "C");
    auto page = MakePage();
    // A start of -1 means nothing is selected. Previous on row 0 and Next on row 2 stay put, and
    // from no selection both Previous and Next pick row 0.
    const struct
    {
        int start; // -1: nothing selected
        int command;
        int expected;
    } cases[] = {
        {0, CQuillaDlgDiary::kPrevious, 0}, {-1, CQuillaDlgDiary::kPrevious, 0},
        {2, CQuillaDlgDiary::kPrevious, 1}, {2, CQuillaDlgDiary::kNext, 2},
        {-1, CQuillaDlgDiary::kNext, 0},    {0, CQuillaDlgDiary::kNext, 1},
        {1, CQuillaDlgDiary::kFirst, 0},    {0, CQuillaDlgDiary::kLast, 2},
    };
    for (const auto& c : cases) {
        // The selection left by the previous case is cleared before this case's start is set.
        page->List()->DeselectAll();
        if (c.start >= 0) {
            page->List()->SelectRow(c.start);
        }
        page->Command(c.command);
        EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{c.expected})
            << "from " << c.start << " with " << c.command;
        // The descriptions are "A", "B" and "C" in row order, so 'A' plus the expected row (for
        // row 2, 'C') must be in the shown entry's text.
        EXPECT_TRUE(TypeText(*page).contains(QString(QChar('A' + c.expected))));
    }
}

TEST_F(EntriesTest, DeletingTheOnlyEntryShowsTheBannerAndDisablesTheList)
{
    Add(Day(0), "Only", "text");
    auto page = MakePage();
    // The queued Yes answers the "Delete current entry?" question that Delete asks.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    page->Command(CQuillaDlgDiary::kDelete);
    EXPECT_EQ(Messages(), QStringList{"Delete current entry?"});
    // With no entries left, the list is empty and disabled, and the viewer shows the banner text
    // instead of an entry.
    EXPECT_EQ(page->List()->GetRowCount(), 0);
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_TRUE(
        page->Viewer()->DiaryPage()->PlainText().startsWith(QStringLiteral("Quilla Suite v3.10")));
    EXPECT_TRUE(page->Viewer()->DiaryPage()->PlainText().endsWith(QStringLiteral("Enjoy!")));
}

TEST_F(EntriesTest, DeleteAsksFirstAndRefusesSeveralRows)
{
    Add(Day(0), "A");
    Add(Day(1), "B");
    auto page = MakePage();
    // Answering No leaves both rows in place.
    MessageBox::QueueAnswer(MessageAnswer::No);
    page->Command(CQuillaDlgDiary::kDelete);
    EXPECT_EQ(page->List()->GetRowCount(), 2);

    page->List()->SelectRow(0, true);
    page->List()->SelectRow(1, true);
    // The refusal for several rows is checked only when both SelectRow calls really left two rows
    // selected.
    if (page->List()->GetSelectedCount() == 2) {
        page->Command(CQuillaDlgDiary::kDelete);
        EXPECT_EQ(Messages().last(),
                  QStringLiteral("You cannot delete more than one entry at a time!"));
    }
    // Setting deleteEntry to 0 skips the question. After ClearSeam no message at all is recorded,
    // and Ctrl+Delete on the list removes row 0 ("A").
    SettingsStore::WriteSettingInt(QStringLiteral("deleteEntry"), 0);
    page->List()->DeselectAll();
    page->List()->SelectRow(0);
    MessageBox::ClearSeam();
    // The key click reaches the list only while the page is the active window.
    QApplication::setActiveWindow(page.get());
    QTest::keyClick(page->List(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Descriptions(*page), QStringList{"B"});
}

TEST_F(EntriesTest, EditingMovesTheEntryToItsDatesPlaceAndKeepsItsPassword)
{
    // Day 0 is 10 March. The editor moves "Moved" to 20 March, after "Stays" on Day 1, so it
    // becomes row 1 and stays selected.
    Add(Day(0), "Moved", "old text");
    Add(Day(1), "Stays");
    auto page = MakePage();
    page->List()->DeselectAll();
    page->List()->SelectRow(0);
    NextEditor([](CQuillaPDAvari& e) {
        e.DiaryPage()->Control<QDateEdit>(CQuillaPPDiary::kDate)->setDate(QDate(2026, 3, 20));
    });
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_EQ(Descriptions(*page), (QStringList{"Stays", "Moved"}));
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{1});
    auto db = Open();
    // The table is sorted by date, so the moved entry is now at index 1.
    db->current_index = 1;
    ASSERT_TRUE(db->ReadEntry(true));
    EXPECT_EQ(db->entry.Password(), "secret");
    EXPECT_EQ(db->EntryText(0), "old text"); // untouched text kept byte for byte
    // There are still two entries, because the edit replaced the entry rather than adding one.
    EXPECT_EQ(db->entry_count, 2);
}

TEST_F(EntriesTest, EditWithoutSelectionSaysSo)
{
    Add(Day(0), "A");
    auto page = MakePage();
    page->List()->DeselectAll();
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_EQ(Messages(), QStringList{"You must have an entry selected in order to edit it!"});
}

TEST_F(EntriesTest, EntriesAddedElsewhereAreListedAndAStaleRowIsNotDeleted)
{
    // The rows are A (index 0) and C (index 1), and C is selected.
    Add(Day(0), "A");
    Add(Day(2), "C");
    auto page = MakePage();
    page->List()->SelectRow(1); // C, at index position 1
    // An import writes through storage objects of its own and says so afterwards.
    Add(Day(1), "B from the import");
    session.NoteChanged(DiaryTable::Entries);
    // Before the page is told, Delete finds that its rows are out of date.
    SettingsStore::WriteSettingInt(QStringLiteral("deleteEntry"), 0);
    // Delete checks its rows against the table first: it shows one message and removes nothing,
    // not even B at the selected row's old index.
    page->Command(CQuillaDlgDiary::kDelete);
    EXPECT_EQ(Messages().size(), 1);
    // The page lists B only after processEvents, so the NoteChanged notice reaches it through the
    // event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Descriptions(*page), (QStringList{"A", "B from the import", "C"}));
    auto db = Open();
    ASSERT_TRUE(db->EntryCount());
    EXPECT_EQ(db->entry_count, 3) << "nothing was deleted";
}

// Saving an entry leaves it selected and shown, so that Edit goes on with it.
TEST_F(EntriesTest, EditRightAfterSave_EditsTheSavedEntry)
{
    Add(Day(0), "Older");
    Add(Day(5), "Newer");
    auto page = MakePage();
    // 12 March falls between Older on 10 March (Day 0) and Newer on 15 March (Day 5), so the saved
    // entry becomes row 1.
    NextEditor([](CQuillaPDAvari& e) {
        Describe(e, QStringLiteral("Saved"));
        e.DiaryPage()->Control<QDateEdit>(CQuillaPPDiary::kDate)->setDate(QDate(2026, 3, 12));
    });
    page->Command(CQuillaDlgDiary::kNew);
    ASSERT_EQ(Descriptions(*page), (QStringList{"Older", "Saved", "Newer"}));
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{1});
    // The viewer shows the entry whose value is stored with row 1, which is the one just saved.
    EXPECT_EQ(page->Viewer()->DiaryPage()->Position(), page->List()->GetRowValue(1));

    QString editing;
    NextEditor([&editing](CQuillaPDAvari& e) {
        // Records the description the editor opens with, which proves that Edit opened "Saved" and
        // not another entry.
        editing = e.DiaryPage()->ItemText(CQuillaPPDiary::kDescription);
        Describe(e, QStringLiteral("Saved again"));
    });
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_TRUE(Messages().filter(QStringLiteral("must have an entry selected")).isEmpty());
    EXPECT_EQ(editing, QStringLiteral("Saved"));
    EXPECT_EQ(Descriptions(*page), (QStringList{"Older", "Saved again", "Newer"}));
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{1});
}

TEST_F(EntriesTest, EveryControlOfThePageHasAnAccessibleName)
{
    auto page = MakePage();
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // Skips widgets that take no focus, are hidden, sit directly in a scroll area (such as its
        // viewport) or are scroll bars. Every other widget must have a non-empty accessible name.
        if (child->focusPolicy() == Qt::NoFocus || !child->isVisibleTo(page.get()) ||
            child->parentWidget()->inherits("QAbstractScrollArea") ||
            child->inherits("QScrollBar")) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
        ASSERT_NE(accessible, nullptr);
        // The failure message gives the class name and the quillaControlId property, so the
        // control can be found.
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << child->metaObject()->className() << " "
            << child->property("quillaControlId").toInt();
    }
}
