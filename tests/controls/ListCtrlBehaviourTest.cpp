/*
 * Tests the list control's drawing, column-width persistence, bounds checks, and selection and
 * check states, plus the ListRowsModel underneath. Drawing tests grab the shown viewport and count
 * skin-colour pixels inside rectangles from CellRect and CheckBoxRect. CountPixels needs exact
 * matches, while CountNear also counts text smoothed into its background. Width persistence goes
 * through SettingsStore under PlatformTestMode. The model test keeps QAbstractItemModelTester
 * attached through every change.
 */
#include "SkinScope.h"
#include "controls/CCustomListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "controls/ListRowsModel.h"
#include "platform/PlatformTestMode.h"
#include "platform/SettingsStore.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using quilla::platform::PlatformTestMode;
using quilla::platform::SettingsStore;

namespace {

int CountPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // Clipping to the image keeps pixelColor inside the image when an area reaches past the grab.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Comparing rgb() ignores any difference in alpha.
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return count;
}

// Pixels nearer to the colour than the tolerance: text is smoothed into its background.
int CountNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 60)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance sums the absolute channel differences. For example, (120, 110, 100)
            // against (100, 100, 100) is 30, which is under the default 60.
            const int distance = std::abs(c.red() - colour.red()) +
                                 std::abs(c.green() - colour.green()) +
                                 std::abs(c.blue() - colour.blue());
            count += distance < tolerance ? 1 : 0;
        }
    }
    return count;
}

class ListDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.resize(640, 200);
        list.InsertColumn(0, QStringLiteral("Done"), 120);
        list.InsertColumn(1, QStringLiteral("Priority"), 120);
        list.InsertColumn(2, QStringLiteral("Text"), 150);
    }
    QImage Grab()
    {
        list.show();
        // Waiting for exposure makes the grab show a painted view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        // When LIST_TEST_DUMP is set, each grab is saved as a numbered picture named after the
        // test, so failures can be inspected.
        if (qEnvironmentVariableIsSet("LIST_TEST_DUMP")) {
            static int shot = 0;
            image.save(QStringLiteral("/tmp/list-%1-%2.png")
                           .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                           .arg(++shot));
        }
        return image;
    }

    SkinScope skin;
    CCustomListCtrl list;
};

} // namespace

TEST_F(ListDrawingTest, EmptyList_ShowsNoItemsTextInSunkenBox_UntilARowArrives)
{
    const QImage empty = Grab();
    const QFontMetrics metrics(list.font());
    const int width = metrics.horizontalAdvance(CCustomListCtrl::kEmptyText);
    // The empty text is centred horizontally and starts 15 pixels below the top.
    const QRect text((empty.width() - width) / 2, 15, width, metrics.height());
    EXPECT_GT(CountNear(empty, text, SkinScope::Colour(SkinColour::ListText)), 60)
        << "the text is drawn in the list text colour";
    // The box: 10 pixels wider than the text on each side, its top and left edge sunken.
    const QRect box = text.adjusted(-10, -3, 10, 3);
    // Sampling 4 pixels in from a corner lands on an edge rather than on the corner where two
    // edges meet.
    EXPECT_EQ(empty.pixelColor(box.left() + 4, box.top()),
              SkinScope::Colour(SkinColour::BorderShadow));
    EXPECT_EQ(empty.pixelColor(box.left(), box.top() + 4),
              SkinScope::Colour(SkinColour::BorderShadow));
    EXPECT_EQ(empty.pixelColor(box.right(), box.bottom() - 4),
              SkinScope::Colour(SkinColour::BorderHighlight));
    // Everywhere else the list background.
    EXPECT_EQ(empty.pixelColor(5, empty.height() - 5),
              SkinScope::Colour(SkinColour::ListBackground));

    list.InsertRow(0, QStringLiteral("first"));
    list.resize(641, 200);
    const QImage filled = Grab();
    // Once a row exists, no shadow pixel of the sunken box is left.
    EXPECT_EQ(CountPixels(filled, box, SkinScope::Colour(SkinColour::BorderShadow)), 0);
}

TEST_F(ListDrawingTest, CheckBoxRows_TakeTheirColoursFromCheckStateAndImportance)
{
    list.SetCheckBoxes(true);
    const QString stems = QStringLiteral("IIIIIIIIII");
    const struct
    {
        const char* priority;
        bool checked;
        SkinColour text;
        SkinColour background;
    } rows[] = {
        {"Important", true, SkinColour::CheckedRowText, SkinColour::ListBackground},
        {"Important", false, SkinColour::ImportantRowText, SkinColour::ImportantRowBackground},
        {"Normal", false, SkinColour::ListText, SkinColour::ListBackground},
        {"Low", false, SkinColour::ListText, SkinColour::ListBackground},
    };
    // A checked important row keeps the normal background but uses the checked text colour.
    // Unchecked important rows get their own colours. Normal and Low rows look the same.
    for (int row = 0; row < 4; ++row) {
        list.InsertRow(row, stems);
        list.SetCellText(row, 1, QString::fromLatin1(rows[row].priority));
        list.SetCellText(row, 2, stems);
        list.SetCheck(row, rows[row].checked);
    }
    // With no current row and no selection, no row is drawn highlighted.
    list.setCurrentIndex(QModelIndex());
    list.DeselectAll();
    const QImage image = Grab();
    for (int row = 0; row < 4; ++row) {
        const QRect cell = list.CellRect(row, 2);
        // Sampling 2 pixels in from the right edge finds the background away from the text.
        EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()),
                  SkinScope::Colour(rows[row].background))
            << "row " << row;
        EXPECT_GT(CountPixels(image, cell, SkinScope::Colour(rows[row].text)), 5) << "row " << row;
        // The check box: a sunken square at the row's left edge, 2 pixels in.
        const QRect box = list.CheckBoxRect(row);
        EXPECT_EQ(box.left(), 2);
        EXPECT_EQ(box.height(), cell.height() - 1);
        EXPECT_EQ(image.pixelColor(box.left() + 1, box.top() + 4),
                  SkinScope::Colour(SkinColour::BorderShadow))
            << "row " << row;
    }
}

TEST_F(ListDrawingTest, EditableCells_AreDrawnSunkenWithTheirArrowSquares)
{
    list.InsertColumn(3, QStringLiteral("Step"), 100);
    list.InsertRow(0, QStringLiteral("row"));
    // These calls make column 1 an edit cell, column 2 a combo and the new column 3 a spin cell,
    // which the checks below find through CellRect.
    list.SetCellEdit(1, 0, false, false, QString());
    list.SetCellCombo(-1, {QStringLiteral("a")}, 0, 2);
    list.SetCellSpin(0, 0, 0, 3, {}, 0, 5);
    list.DeselectAll();
    const QImage image = Grab();
    const QColor shadow = SkinScope::Colour(SkinColour::BorderShadow);
    const QColor face = SkinScope::Colour(SkinColour::ButtonFace);
    const QColor arrow = SkinScope::Colour(SkinColour::ButtonText);

    const QRect edit = list.CellRect(0, 1);
    EXPECT_EQ(image.pixelColor(edit.left() + 5, edit.top()), shadow);
    EXPECT_EQ(image.pixelColor(edit.left(), edit.top() + 3), shadow);
    EXPECT_EQ(image.pixelColor(edit.left() + 5, edit.bottom()),
              SkinScope::Colour(SkinColour::BorderHighlight));

    const QRect combo = list.CellRect(0, 2);
    // The arrow square is as wide as the cell is high and sits flush with the right edge.
    const QRect square(combo.right() - combo.height() + 1, combo.top(), combo.height(),
                       combo.height());
    EXPECT_GT(CountPixels(image, square, face), 10);
    // The down arrow is drawn as rows of 5, 3 and 1 pixels, so exactly 9 pixels have the arrow
    // colour.
    EXPECT_EQ(CountPixels(image, square, arrow), 5 + 3 + 1);

    const QRect spin = list.CellRect(0, 3);
    const QRect left(spin.left(), spin.top(), spin.height(), spin.height());
    const QRect right(spin.right() - spin.height() + 1, spin.top(), spin.height(), spin.height());
    // The left arrow widens the other way, 1, 3, 5, while the right one narrows, 5, 3, 1. Both
    // total 9.
    EXPECT_EQ(CountPixels(image, left, arrow), 1 + 3 + 5);
    EXPECT_EQ(CountPixels(image, right, arrow), 5 + 3 + 1);
    EXPECT_GT(CountPixels(image, left, face), 10);
}

TEST(ListColumnWidthsTest, WidthsAreReadWithDefaults_AndWrittenBackWhenTheListGoes)
{
    SkinScope skin;
    PlatformTestMode platform;
    const int defaults[] = {120, 80, 60};
    // Stored widths exist for columns 1 and 2. A key is the list's name plus a two-digit column
    // number.
    SettingsStore::WriteSettingInt(QStringLiteral("plannerList 01"), 95);
    SettingsStore::WriteSettingInt(QStringLiteral("plannerList 02"), -7);
    {
        CCustomListCtrl list;
        for (int column = 0; column < 4; ++column) {
            list.InsertColumn(column, QStringLiteral("C%1").arg(column), 33);
        }
        // A stored value wins over the default. Column 0 has none stored, so it takes the default
        // 120. Column 3 has no default, so it keeps its width of 33.
        list.PersistColumnWidths(QString::fromLatin1(ListColumnWidths::kPlannerList), defaults);
        EXPECT_EQ(list.GetColumnWidth(0), 120);
        EXPECT_EQ(list.GetColumnWidth(1), 95);
        EXPECT_EQ(list.GetColumnWidth(2), 0) << "a negative width counts as 0";
        EXPECT_EQ(list.GetColumnWidth(3), 33) << "no default: the current width";
        list.SetColumnWidth(0, 140);
        list.SetColumnWidth(2, 0);
    }
    // The list destroyed at the end of the block wrote its widths. Flushing makes them readable
    // here.
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("plannerList 00"), -1), 140);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("plannerList 01"), -1), 95);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("plannerList 02"), -1), 0);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("plannerList 03"), -1), 33);

    CCustomListCtrl again;
    again.InsertColumn(0, QStringLiteral("C0"), 10);
    // When the key contains %02d, it serves as the format itself instead of having the number
    // appended.
    again.PersistColumnWidths(QStringLiteral("plannerList %02d"), defaults);
    EXPECT_EQ(again.GetColumnWidth(0), 140) << "the key may carry its own %02d";
    EXPECT_EQ(ListColumnWidths::Name(QStringLiteral("recordsList"), 7),
              QStringLiteral("recordsList 07"));
}

TEST(ListOperationsTest, OutOfRangeRowsAndColumns_FailAndChangeNothing)
{
    SkinScope skin;
    CCustomListCtrl list;
    // Rows need at least one column, and a failed insert returns -1.
    EXPECT_EQ(list.InsertRow(0, QStringLiteral("no columns yet")), -1);
    list.InsertColumn(0, QStringLiteral("A"), 50);
    list.InsertColumn(1, QStringLiteral("B"), 50);
    ASSERT_EQ(list.InsertRow(0, QStringLiteral("a")), 0);
    // An index past the end appends, and the call returns the actual index, 1.
    ASSERT_EQ(list.InsertRow(9, QStringLiteral("b")), 1) << "past the end appends";
    list.SetRowValue(0, 7);
    list.SetCellText(0, 1, QStringLiteral("x"));

    // Every call from here on is out of range. Getters answer with 0, -1, an empty string or null,
    // and the final checks confirm nothing changed.
    EXPECT_EQ(list.InsertRow(-1, QStringLiteral("c")), -1);
    EXPECT_FALSE(list.SetRowValue(2, 1));
    EXPECT_FALSE(list.SetRowValue(-1, 1));
    EXPECT_EQ(list.GetRowValue(2), 0);
    EXPECT_FALSE(list.SetCellEdit(2, 0, false, false, QStringLiteral("x")));
    EXPECT_FALSE(list.SetCellEdit(0, 2, false, false, QStringLiteral("x")));
    EXPECT_FALSE(list.SetCellCombo(0, {QStringLiteral("x")}, 2, 0));
    EXPECT_FALSE(list.SetCellCombo(0, {QStringLiteral("x")}, 0, -1));
    EXPECT_FALSE(list.SetCellSpin(0, 0, 5, 0, {}, 0, 3));
    EXPECT_FALSE(list.SetCellSpin(0, 0, 0, 2, {}, 0, 3));
    EXPECT_FALSE(list.SetCellText(0, 2, QStringLiteral("x")));
    EXPECT_EQ(list.GetCellText(-1, 0), QString());
    EXPECT_EQ(list.GetCellValue(0, 2), -1);
    EXPECT_EQ(list.GetCell(3, 0), nullptr);
    EXPECT_FALSE(list.DeleteRow(2));
    EXPECT_FALSE(list.DeleteRow(-1));
    EXPECT_FALSE(list.SelectRow(2));
    EXPECT_FALSE(list.EnsureVisible(2));
    EXPECT_FALSE(list.SetCheck(2, true));
    EXPECT_FALSE(list.GetCheck(2));
    EXPECT_FALSE(list.SetColumnWidth(2, 10));
    EXPECT_EQ(list.GetColumnWidth(2), -1);
    EXPECT_FALSE(list.DeleteColumn(2));
    EXPECT_EQ(list.InsertColumn(-1, QStringLiteral("C"), 10), -1);

    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetRowValue(0), 7);
    EXPECT_EQ(list.GetCellText(0, 1), QStringLiteral("x"));
    EXPECT_EQ(list.GetCell(0, 0)->kind, ListCellKind::Plain);
}

TEST(ListOperationsTest, SelectionAndCheckStates_AsOwnersReadThem)
{
    SkinScope skin;
    CCustomListCtrl list;
    list.InsertColumn(0, QStringLiteral("A"), 50);
    std::vector<ListRowData> rows(5);
    for (int i = 0; i < 5; ++i) {
        rows[i].texts = {QStringLiteral("r%1").arg(i)};
        rows[i].value = 100 + i;
    }
    // AppendRows returns the index of the first new row, which is 0 for an empty list.
    ASSERT_EQ(list.AppendRows(std::move(rows)), 0);
    list.SelectRow(3);
    list.SelectRow(1);
    // The rows come back ascending whatever the selection order was, and GetSelectedRow gives the
    // lowest.
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetSelectedRow(), 1);
    EXPECT_EQ(list.GetRowValue(list.GetSelectedRow()), 101);
    // A false second argument deselects just that row.
    list.SelectRow(1, false);
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{3});

    list.SetSingleSelection(true);
    // In single-selection mode, selecting a row replaces the previous selection.
    list.SelectRow(4);
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{4});
    list.DeselectAll();
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetSelectedRow(), -1);

    list.SetCheckBoxes(true);
    list.SetCheck(2, true);
    EXPECT_TRUE(list.GetCheck(2));
    // The check state is also exposed through the model under CheckStateRole.
    EXPECT_EQ(list.Model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_TRUE(list.DeleteRow(0));
    // Deleting row 0 shifts old row 2 to 1, and its check and value 102 move with it.
    EXPECT_TRUE(list.GetCheck(1)) << "the state moves with its row";
    EXPECT_EQ(list.GetRowValue(1), 102);
    list.SetColumnWidth(0, 77);
    ASSERT_TRUE(list.DeleteAllRows());
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetColumnWidth(0), 77) << "emptying keeps the columns as they are";
}

TEST(ListRowsModelTest, PassesTheModelTesterThroughEveryChange)
{
    ListRowsModel model;
    // In fatal mode, any inconsistency the tester sees during a change stops the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.InsertColumn(0, QStringLiteral("A"), Qt::AlignLeft);
    model.InsertRow(0, QStringLiteral("one"));
    model.InsertRow(0, QStringLiteral("zero"));
    model.InsertColumn(1, QStringLiteral("B"), Qt::AlignRight);
    // Inserting a column at 0 shifts the existing text into column 1.
    model.InsertColumn(0, QStringLiteral("First"), Qt::AlignHCenter);
    EXPECT_EQ(model.Text(0, 1), QStringLiteral("zero"));
    EXPECT_EQ(model.Text(1, 1), QStringLiteral("one"));
    EXPECT_EQ(model.Header(0), QStringLiteral("First"));
    EXPECT_EQ(model.Alignment(2), Qt::AlignRight);

    std::vector<ListRowData> batch;
    // Texts beyond the column count are dropped, and missing ones read back as empty.
    batch.push_back(
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("dropped")},
         5,
         false});
    batch.push_back({{QStringLiteral("short")}, 6, false});
    // The result 2 is the index of the first appended row, after the two rows already there.
    EXPECT_EQ(model.AppendRows(std::move(batch)), 2);
    EXPECT_EQ(model.Text(2, 2), QStringLiteral("c"));
    EXPECT_EQ(model.Text(3, 0), QStringLiteral("short"));
    EXPECT_EQ(model.Text(3, 2), QString());
    EXPECT_EQ(model.RowValue(3), 6);

    model.ChangeCell(1, 1, [](ListCell& c) { c.kind = ListCellKind::Edit; });
    model.SetCheckable(true);
    // Once the model is checkable, a check state is accepted in column 0 only.
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    // With the default role, setData sets the cell's text.
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("edited")));
    EXPECT_EQ(model.data(model.index(1, 1), ListRowsModel::CellKindRole).toInt(),
              static_cast<int>(ListCellKind::Edit));
    model.RemoveColumn(0);
    EXPECT_EQ(model.Cell(1, 0)->kind, ListCellKind::Edit) << "descriptors move with columns";
    model.RemoveRow(0);
    // Clear removes the remaining rows.
    model.Clear();
    EXPECT_EQ(model.RowCount(), 0);
}
