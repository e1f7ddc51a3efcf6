/*
 * Tests in-place editing in the custom list control: a click selects a row and a second click
 * opens that cell's editor. Cells can be integer, decimal or plain edits, choice lists or
 * steppers, and the tests also cover check boxes, the F2 key and removing the editor when its row
 * is deleted. The fixture builds three configured rows in a shown, active window. Tests then drive
 * the real widgets with mouse clicks at cell centres and with key presses. Settle must run after
 * each edit ends, because editors are deleted later and ActiveEditor only reads null once that
 * deletion has happened.
 */
#include "controls/CCustomListCtrl.h"

#include "SkinScope.h"
#include "controls/CInPlaceCombo.h"
#include "controls/CInPlaceEdit.h"
#include "controls/CInPlaceSpin.h"
#include "controls/ListRowsModel.h"
#include "platform/PlatformTestMode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using quilla::platform::PlatformTestMode;

namespace {

// These values are also the column indices given to InsertColumn, so their order must match the
// order of insertion.
enum Column { kName, kInteger, kDecimal, kText, kChoice, kStep };

const QStringList kPriorities = {QStringLiteral("Low"), QStringLiteral("Normal"),
                                 QStringLiteral("High")};
// With a spin offset of 0 the label shown is kSteps[value], so values 0 to 3 read none to three.
const QStringList kSteps = {QStringLiteral("none"), QStringLiteral("one"), QStringLiteral("two"),
                            QStringLiteral("three")};

// A shown, active window with a list of three rows; every row has an integer-only, a
// decimal-only and a plain edit cell, a choice cell and a spin cell (0 to 3).
class ListEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(640, 240);
        list = new CCustomListCtrl(&window);
        list->setGeometry(0, 0, 640, 240);
        list->InsertColumn(kName, QStringLiteral("Name"), 90);
        list->InsertColumn(kInteger, QStringLiteral("Count"), 90, Qt::AlignRight);
        list->InsertColumn(kDecimal, QStringLiteral("Weight"), 90, Qt::AlignRight);
        list->InsertColumn(kText, QStringLiteral("Note"), 110);
        list->InsertColumn(kChoice, QStringLiteral("Priority"), 110);
        list->InsertColumn(kStep, QStringLiteral("Step"), 120, Qt::AlignHCenter);
        for (int row = 0; row < 3; ++row) {
            ASSERT_EQ(list->InsertRow(row, QStringLiteral("Row %1").arg(row)), row);
            // SetCellEdit takes the column before the row, unlike CellRect and GetCellText,
            // followed by integer-only, decimal-only and the starting text.
            list->SetCellEdit(kInteger, row, true, false, QStringLiteral("12"));
            list->SetCellEdit(kDecimal, row, false, true, QStringLiteral("1.5"));
            list->SetCellEdit(kText, row, false, false, QStringLiteral("walk"));
            // The combo starts at index 1, Normal, and SetCellCombo takes the row before the
            // column.
            list->SetCellCombo(1, kPriorities, row, kChoice);
            // Arguments are offset, value, row, column, labels, minimum and maximum: every spin
            // starts at 1, shown as one.
            list->SetCellSpin(0, 1, row, kStep, kSteps, 0, 3);
        }
        window.show();
        // Focus checks such as hasFocus need the window active and exposed before any test runs.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list->setFocus();
    }

    QPoint CellCentre(int row, int column) const { return list->CellRect(row, column).center(); }
    void Click(const QPoint& at)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Runs the events the click queued, so an editor opened by the click is in place before
        // the test looks.
        QApplication::processEvents();
    }
    void ClickCell(int row, int column) { Click(CellCentre(row, column)); }
    // Selects the row first, then clicks the cell: the way a user opens an editor.
    template <class Editor> Editor* OpenEditor(int row, int column)
    {
        list->SelectRow(row);
        ClickCell(row, column);
        // qobject_cast gives null both when no editor is open and when the editor is of another
        // kind, so one null check covers both.
        return qobject_cast<Editor*>(list->ActiveEditor());
    }
    static void Settle()
    {
        // Editors go away at the next turn of the event loop.
        QApplication::processEvents();
        // deleteLater deletions run only when DeferredDelete events are sent, so this flushes
        // them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SkinScope skin;
    PlatformTestMode platform;
    QWidget window;
    CCustomListCtrl* list = nullptr;
};

} // namespace

TEST_F(ListEditingTest, ClickOnUnselectedRow_OnlySelects_SecondClickOpensEditor)
{
    ClickCell(1, kText);
    // The first click on an unselected row only selects it.
    EXPECT_EQ(list->ActiveEditor(), nullptr);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});

    ClickCell(1, kText);
    auto* edit = qobject_cast<CInPlaceEdit*>(list->ActiveEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("walk"));
    // The opened editor has its whole text selected, so typing replaces it rather than appending
    // to it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("walk"));
    EXPECT_EQ(edit->geometry(), list->CellRect(1, kText));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ListEditingTest, ClickOnColumnZeroOrPlainCell_OpensNoEditor)
{
    // Column 0 opens no editor even when it is given one.
    list->SetCellEdit(kName, 0, false, false, QStringLiteral("Row 0"));
    list->SelectRow(0);
    ClickCell(0, kName);
    EXPECT_EQ(list->ActiveEditor(), nullptr);

    // With label editing off, no cell opens an editor.
    list->SetLabelEditing(false);
    ClickCell(0, kText);
    EXPECT_EQ(list->ActiveEditor(), nullptr);
}

TEST_F(ListEditingTest, EditEndedWithEnterOrFocusLoss_StoresTextAndTellsOwner)
{
    QSignalSpy edited(list, &CCustomListCtrl::cellEdited);
    auto* edit = OpenEditor<CInPlaceEdit>(2, kText);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("swim"));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(list->GetCellText(2, kText), QStringLiteral("swim"));
    EXPECT_EQ(list->ActiveEditor(), nullptr);
    ASSERT_EQ(edited.size(), 1);
    // cellEdited carries row, column and the new text; the combo test also reads a value as a
    // fourth argument.
    EXPECT_EQ(edited[0][0].toInt(), 2);
    EXPECT_EQ(edited[0][1].toInt(), kText);
    EXPECT_EQ(edited[0][2].toString(), QStringLiteral("swim"));

    // Clicking another cell takes the focus away, which ends the edit with its text.
    edit = OpenEditor<CInPlaceEdit>(2, kText);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("run"));
    // The typed "run" replaced the selected "swim", and the focus lost to the clicked cell commits
    // it and emits a second cellEdited.
    ClickCell(0, kName);
    Settle();
    EXPECT_EQ(list->GetCellText(2, kText), QStringLiteral("run"));
    EXPECT_EQ(edited.size(), 2);
}

TEST_F(ListEditingTest, Escape_LeavesCellTextUnchanged)
{
    QSignalSpy edited(list, &CCustomListCtrl::cellEdited);
    auto* edit = OpenEditor<CInPlaceEdit>(0, kText);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("swim"));
    // Escape throws the typed text away and emits nothing.
    QTest::keyClick(edit, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(list->GetCellText(0, kText), QStringLiteral("walk"));
    EXPECT_EQ(list->ActiveEditor(), nullptr);
    EXPECT_EQ(edited.size(), 0);
}

TEST_F(ListEditingTest, NumberCells_StoreWhatTheyCanAndRefuseTheRestWithAHint)
{
    // The cells start as "12" and "1.5"; a refused text leaves them so, and says why.
    const struct
    {
        const char* locale;
        Column column;
        const char* typed;
        const char* stored;
        bool hinted;
    } cases[] = {
        {"C", kInteger, "-152", "-152", false},
        {"C", kInteger, "64.5", "12", true}, // was stored as 645
        {"C", kInteger, "1ab2", "12", true}, // letters refused as typed, with a hint
        {"C", kInteger, "99999999999", "12", true},
        {"C", kInteger, "6-4", "12", true},
        {"C", kDecimal, "64.5", "64.5", false},
        {"C", kDecimal, "-1.5ab2", "-1.52", true},
        {"C", kDecimal, "1.2.3", "1.5", true},
        {"C", kDecimal, "64,5", "645", true}, // "," is no separator here: refused as typed
        {"de_DE", kDecimal, "64,5", "64.5", false},
        {"de_DE", kDecimal, "64.5", "64.5", false},
        {"de_DE", kInteger, "64,5", "12", true},
        {"C", kText, "-1.5ab2", "-1.5ab2", false},
        {"de_DE", kText, "1,5", "1,5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        // QLocale::setDefault is process-wide, so it is set per case and put back to C after the
        // loop to keep other tests unaffected.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Both number cells are reset each round, because an accepted case changes them.
        list->SetCellEdit(kInteger, 1, true, false, QStringLiteral("12"));
        list->SetCellEdit(kDecimal, 1, false, true, QStringLiteral("1.5"));
        auto* edit = OpenEditor<CInPlaceEdit>(1, c.column);
        ASSERT_NE(edit, nullptr);
        // A new spy per case, since each case opens a new editor.
        QSignalSpy refused(edit, &CInPlaceEdit::refused);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(!refused.isEmpty(), c.hinted);
        Settle();
        EXPECT_EQ(list->GetCellText(1, c.column), QString::fromLatin1(c.stored));
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(ListEditingTest, NumberCells_TakeAPastedNumberWholeOrNotAtAll)
{
    auto* edit = OpenEditor<CInPlaceEdit>(1, kInteger);
    ASSERT_NE(edit, nullptr);
    QSignalSpy refused(edit, &CInPlaceEdit::refused);
    // A pasted text that is not a clean number is refused whole with one hint; " 70 " is taken
    // without its spaces and replaces the whole text.
    QApplication::clipboard()->setText(QStringLiteral("64.5 kg"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12")) << "nothing of it pasted";
    EXPECT_EQ(refused.size(), 1);
    QApplication::clipboard()->setText(QStringLiteral(" 70 "));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
}

TEST_F(ListEditingTest, ComboChoice_IsStoredAndTold)
{
    QSignalSpy edited(list, &CCustomListCtrl::cellEdited);
    auto* combo = OpenEditor<CInPlaceCombo>(1, kChoice);
    ASSERT_NE(combo, nullptr);
    // The combo opens on the cell's current index, 1.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->maxVisibleItems(), 9);
    QAbstractItemView* choices = combo->view();
    ASSERT_TRUE(choices->isVisible()) << "the list is dropped down at once";

    // Row 2 of the drop-down is High.
    const QRect high = choices->visualRect(choices->model()->index(2, 0));
    QTest::mouseClick(choices->viewport(), Qt::LeftButton, Qt::NoModifier, high.center());
    QApplication::processEvents();
    // The choice arrives at once.
    EXPECT_EQ(list->GetCellText(1, kChoice), QStringLiteral("High"));
    EXPECT_EQ(list->GetCellValue(1, kChoice), 2);
    ASSERT_GE(edited.size(), 1);
    EXPECT_EQ(edited.last()[2].toString(), QStringLiteral("High"));
    EXPECT_EQ(edited.last()[3].toInt(), 2);

    list->setFocus();
    list->EndEditing();
    Settle();
    EXPECT_EQ(list->ActiveEditor(), nullptr);
    // Ending the edit afterwards leaves the chosen value in place.
    EXPECT_EQ(list->GetCellValue(1, kChoice), 2);
}

TEST_F(ListEditingTest, SpinSquares_StepInTheOpeningClick_WithinBounds_AndNotifyEveryTime)
{
    QSignalSpy stepped(list, &CCustomListCtrl::spinStepped);
    // Points 2 pixels inside the right and left edges hit the step squares; the row is selected
    // first so the very first click steps, from 1 to 2.
    const QRect cell = list->CellRect(0, kStep);
    const QPoint right(cell.right() - 2, cell.center().y());
    const QPoint left(cell.left() + 2, cell.center().y());
    list->SelectRow(0);

    const struct
    {
        QPoint at;
        int value;
        const char* label;
    } clicks[] = {
        {right, 2, "two"}, {right, 3, "three"}, {right, 3, "three"}, // stays at the maximum
        {left, 2, "two"},  {left, 1, "one"},    {left, 0, "none"},
        {left, 0, "none"}, // stays at the minimum
    };
    int count = 0;
    for (const auto& c : clicks) {
        Click(c.at);
        Settle();
        ++count;
        EXPECT_EQ(list->GetCellValue(0, kStep), c.value) << "click " << count;
        EXPECT_EQ(list->GetCellText(0, kStep), QString::fromLatin1(c.label));
        // The signal fires on every click, also when the value is held at a bound.
        ASSERT_EQ(stepped.size(), count) << "every click is told, also at a bound";
        EXPECT_EQ(stepped.last()[0].toInt(), 0);
        EXPECT_EQ(stepped.last()[1].toInt(), c.value);
    }
    // A click between the squares steps nothing.
    Click(cell.center());
    Settle();
    EXPECT_EQ(list->GetCellValue(0, kStep), 0);
}

TEST_F(ListEditingTest, SpinLabels_FollowTheOffset_AndFallBackToTheNumber)
{
    const QStringList degrees = {QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0"),
                                 QStringLiteral("+1"), QStringLiteral("+2")};
    // Offset -1 means |spinMin|: value -2 shows label 0.
    ASSERT_TRUE(list->SetCellSpin(-1, -2, 0, kStep, degrees, -2, 2));
    EXPECT_EQ(list->GetCellText(0, kStep), QStringLiteral("-2"));
    ASSERT_TRUE(list->SetCellSpin(-1, 1, 0, kStep, degrees, -2, 2));
    EXPECT_EQ(list->GetCellText(0, kStep), QStringLiteral("+1"));
    ASSERT_TRUE(list->SetCellSpin(2, 1, 0, kStep, degrees, 0, 3));
    EXPECT_EQ(list->GetCellText(0, kStep), QStringLiteral("+1"));
    // Without labels the value itself is shown.
    ASSERT_TRUE(list->SetCellSpin(0, 7, 0, kStep, {}, 0, 10));
    EXPECT_EQ(list->GetCellText(0, kStep), QStringLiteral("7"));
}

TEST_F(ListEditingTest, NarrowColumns_OpenNoEditor)
{
    // Columns this narrow open no editor of any kind.
    list->SetColumnWidth(kText, 4);
    list->SetColumnWidth(kChoice, 9);
    list->SetColumnWidth(kStep, 9);
    for (const int column : {kText, kChoice, kStep}) {
        list->SelectRow(0);
        ClickCell(0, column);
        EXPECT_EQ(list->ActiveEditor(), nullptr) << "column " << column;
    }
}

TEST_F(ListEditingTest, RowDeletedWhileEditing_DropsTheEditor)
{
    QSignalSpy edited(list, &CCustomListCtrl::cellEdited);
    auto* edit = OpenEditor<CInPlaceEdit>(1, kText);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("gone"));
    // Deleting the edited row drops the editor without storing its text or emitting; the old row 2
    // moves up to 1 and still reads walk.
    ASSERT_TRUE(list->DeleteRow(1));
    Settle();
    EXPECT_EQ(list->ActiveEditor(), nullptr);
    EXPECT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetCellText(1, kText), QStringLiteral("walk"));
    EXPECT_EQ(edited.size(), 0);
}

TEST_F(ListEditingTest, CheckBoxClick_TogglesAndTells)
{
    list->SetCheckBoxes(true);
    QSignalSpy toggled(list, &CCustomListCtrl::checkStateChanged);
    // Each click on row 2's box toggles it, and the signal carries row and new state.
    Click(list->CheckBoxRect(2).center());
    EXPECT_TRUE(list->GetCheck(2));
    Click(list->CheckBoxRect(2).center());
    EXPECT_FALSE(list->GetCheck(2));
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled[0][0].toInt(), 2);
    EXPECT_TRUE(toggled[0][1].toBool());
    EXPECT_FALSE(toggled[1][1].toBool());
}

TEST_F(ListEditingTest, F2_OpensTheFocusedRowsEditorsFromTheKeyboard)
{
    QSignalSpy edited(list, &CCustomListCtrl::cellEdited);
    // On the name column F2 goes to the first editable cell of the row.
    list->setCurrentIndex(list->Model()->index(1, kName));
    QTest::keyClick(list, Qt::Key_F2);
    auto* edit = qobject_cast<CInPlaceEdit*>(list->ActiveEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(list->GetCellText(1, kInteger), QStringLiteral("7"));
    EXPECT_EQ(edited.size(), 1);

    // A stepping cell takes its steps from the arrow keys, within its bounds.
    list->setFocus();
    list->setCurrentIndex(list->Model()->index(1, kStep));
    // Each round reopens the spin with F2 and presses one key from value 1: Right gives 2, Up 3,
    // Right holds at 3 (the maximum), and Left gives 2.
    const struct
    {
        Qt::Key key;
        int value;
    } steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Up, 3}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}};
    for (const auto& s : steps) {
        QTest::keyClick(list, Qt::Key_F2);
        auto* spin = qobject_cast<CInPlaceSpin*>(list->ActiveEditor());
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->Value(), list->GetCellValue(1, kStep)) << "opening does not step";
        QTest::keyClick(spin, s.key);
        Settle();
        EXPECT_EQ(list->GetCellValue(1, kStep), s.value);
    }

    // Without label editing F2 opens nothing.
    list->SetLabelEditing(false);
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(list->ActiveEditor(), nullptr);
}
