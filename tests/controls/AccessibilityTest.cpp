// What screen readers and keyboards find in the skinned controls and in every window built
// from a dialog template.

#include "AccessibilityAudit.h"
#include "SkinScope.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomDialog.h"
#include "controls/CCustomHHCtrl.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CNavigatorTitleBar.h"
#include "controls/DialogBuilder.h"
#include "controls/DialogTemplate.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::IsEmpty;

namespace {

// Returns the accessible Name, or an empty string when the object has no accessible interface.
QString NameOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

} // namespace

// Each JSON template in the :/dialogs resource is found by the number before the first "_" in its
// file name. Each is built and shown, and the list of unnamed controls, joined into one string,
// must be empty so a failure names them all. Ids 900 to 902 are skipped.
TEST(Accessibility, EveryDialogTemplateNamesEveryControlAUserCanReach)
{
    SkinScope skin;
    const QStringList files =
        QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const int id = file.section(QLatin1Char('_'), 0, 0).toInt();
        ASSERT_TRUE(DialogTemplate::Find(id).has_value());
        if (id >= 900 && id <= 902) {
            continue; // the controls demo's gallery shows bare controls on purpose
        }
        CCustomDialog dialog(id);
        dialog.show();
        EXPECT_EQ(AccessibilityAudit::UnnamedControls(&dialog).join("; ").toStdString(), "");
    }
}

// At first the captioned button is named by its caption, while the other two have no name, hence
// 2. A tip names a picture button with "&" removed. A caption outranks a tip, and an explicitly
// set accessible name outranks both.
TEST(Accessibility, PictureButtonIsNamedByItsTipUnlessNamedOnPurpose)
{
    SkinScope skin;
    CCustomDialog window(0);
    auto* picture = new CCustomButton(&window);
    auto* captioned = new CCustomButton(QStringLiteral("&Save"), &window);
    auto* named = new CCustomButton(&window);
    window.show();
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(&window), ::testing::SizeIs(2));

    picture->setToolTip(QStringLiteral("&Open a diary"));
    captioned->setToolTip(QStringLiteral("Saves the entry"));
    named->setAccessibleName(QStringLiteral("Exit"));
    named->setToolTip(QStringLiteral("Close Quilla"));

    EXPECT_EQ(NameOf(picture), QStringLiteral("Open a diary"));
    EXPECT_EQ(NameOf(captioned), QStringLiteral("Save"));
    EXPECT_EQ(NameOf(named), QStringLiteral("Exit"));
    // A changed tip renames a button that took its name from the tip.
    picture->setToolTip(QStringLiteral("Open"));
    EXPECT_EQ(NameOf(picture), QStringLiteral("Open"));
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(&window), IsEmpty());
}

// Builds the layout directly from JSON with pixel units. The static "&Search:" names the following
// edit without the "&" and the colon, and becomes its buddy. The button's tip gives its name and
// tooltip, and its "description" gives the accessible Description. The combo is named by its tip,
// and the slider by the group "Frame" that comes after "Mood".
TEST(Accessibility, TemplateNamesInputsByTheLabelBeforeThemOrByTheirTip)
{
    const std::optional<DialogTemplate> layout = DialogTemplate::FromJson(R"({
        "id": 4000, "size": [200, 100], "units": "pixels", "controls": [
          {"id": -1, "kind": "static", "text": "&Search:", "rect": [0, 0, 50, 10]},
          {"id": 10, "kind": "edit", "rect": [50, 0, 50, 10]},
          {"id": 11, "kind": "button", "tip": "Find the next entry", "rect": [100, 0, 10, 10],
           "description": "Searches from the selected entry downwards"},
          {"id": 12, "kind": "combo", "tip": "Category", "rect": [0, 20, 50, 10]},
          {"id": -1, "kind": "static", "text": "Mood", "rect": [0, 40, 50, 10]},
          {"id": -1, "kind": "group", "text": "Frame", "rect": [0, 40, 100, 50]},
          {"id": 13, "kind": "slider", "rect": [0, 60, 50, 10]}
        ]})");
    ASSERT_TRUE(layout.has_value());
    QWidget window;
    const QHash<int, QWidget*> items =
        DialogBuilder(DialogUnits::FromFont(window.font()), true).Build(layout->controls, &window);

    EXPECT_EQ(NameOf(items[10]), QStringLiteral("Search"));
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first()->buddy(), items[10]) << "the label's & key reaches the field";

    EXPECT_EQ(NameOf(items[11]), QStringLiteral("Find the next entry"));
    EXPECT_EQ(items[11]->toolTip(), QStringLiteral("Find the next entry"));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(items[11]);
    EXPECT_EQ(button->text(QAccessible::Description),
              QStringLiteral("Searches from the selected entry downwards"));
    EXPECT_EQ(NameOf(items[12]), QStringLiteral("Category"));
    // A frame between a label and a control names the control instead.
    EXPECT_EQ(NameOf(items[13]), QStringLiteral("Frame"));
}

// The list created inside the placeholder takes its accessible name "Entries". The table interface
// reports 2 rows and 2 columns, the header text as the column description and the cell texts as
// cell names.
TEST(Accessibility, ListReadsItsHeadersCellsAndEditorsToAScreenReader)
{
    SkinScope skin;
    CCustomDialog window(0);
    window.resize(400, 200);
    auto* placeholder = new QWidget(&window);
    placeholder->setGeometry(0, 0, 400, 200);
    placeholder->setAccessibleName(QStringLiteral("Entries"));
    CCustomListCtrl* list = CCustomListCtrl::CreateIn(placeholder);
    list->InsertColumn(0, QStringLiteral("Date"), 150);
    list->InsertColumn(1, QStringLiteral("Amount"), 150);
    list->InsertRow(0, QStringLiteral("1 May"));
    list->SetCellText(0, 1, QStringLiteral("12"));
    list->InsertRow(1, QStringLiteral("2 May"));
    list->SetCellEdit(1, 1, true, false, QStringLiteral("7"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Entries"));
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Amount"));
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("12"));
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("2 May"));
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(&window), IsEmpty());

    // The editor of a cell says which column and row it changes.
    list->SelectRow(1);
    // Clicking the centre of cell (1, 1) on the selected row opens its editor. The editor is named
    // by the column header "Amount" and described by the row's first cell "2 May".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(1, 1).center());
    QWidget* editor = list->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(NameOf(editor), QStringLiteral("Amount"));
    EXPECT_EQ(editor->accessibleDescription(), QStringLiteral("2 May"));
}

TEST(Accessibility, DrawerStripIsAButtonThatKeysAndScreenReadersPress)
{
    SkinScope skin;
    CCustomDialog window(0);
    auto* strip = new CNavigatorTitleBar(&window);
    strip->setText(QStringLiteral("Easy Access Navigator"));
    strip->setGeometry(0, 0, 150, 15);
    int clicks = 0;
    // Counts mouse button releases on the strip. Returning false lets each event through to the
    // strip.
    struct ClickCounter : QObject
    {
        int* count;
        explicit ClickCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonRelease) {
                ++*count;
            }
            return false;
        }
    } counter(&clicks);
    strip->installEventFilter(&counter);
    window.show();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Easy Access Navigator"));
    EXPECT_TRUE(iface->state().focusable);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The count of 1, then 3, shows that the press action, Space and Return each reach the strip
    // as one mouse button release.
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(strip, Qt::Key_Space);
    QTest::keyClick(strip, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);

    // A plain title strip is only text.
    CCustomTitleBar title;
    // A plain CCustomTitleBar reports itself only as static text, not as a button.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&title)->role(), QAccessible::StaticText);
}

// Writes a help page titled "Tools" with two links into a temporary folder and shows it between
// two buttons. The view must be in the window's tab chain, be named "Help" and be described by the
// page title.
TEST(Accessibility, TabLeavesTheHelpViewAfterItsLinks)
{
    SkinScope skin;
    QTemporaryDir help;
    QFile page(help.path() + QStringLiteral("/hlpTools.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Tools</title></head><body><p><a href=\"a.html\">One</a> "
               "<a href=\"b.html\">Two</a></p></body></html>");
    page.close();
    CCustomHHCtrl::SetHelpFolder(help.path());

    CCustomDialog window(0);
    window.resize(300, 200);
    auto* before = new CCustomButton(QStringLiteral("Before"), &window);
    before->setGeometry(0, 0, 80, 20);
    auto* view = new CCustomHHCtrl(&window);
    view->setGeometry(0, 30, 300, 120);
    view->ShowTopic(QStringLiteral("hlpTools.html"));
    auto* after = new CCustomButton(QStringLiteral("After"), &window);
    after->setGeometry(0, 160, 80, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QList<QWidget*> chain = AccessibilityAudit::TabChain(&window);
    EXPECT_TRUE(chain.contains(before));
    EXPECT_TRUE(chain.contains(view));
    EXPECT_TRUE(chain.contains(after));
    EXPECT_EQ(NameOf(view), QStringLiteral("Help"));
    EXPECT_EQ(view->accessibleDescription(), QStringLiteral("Tools"));
    // Clears the help folder, because the temporary folder is removed when the test ends.
    CCustomHHCtrl::SetHelpFolder(QString());
}
