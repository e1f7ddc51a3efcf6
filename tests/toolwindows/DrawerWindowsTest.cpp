/*
 * Tests the calculator and navigator drawers as widgets. The calculator test presses buttons
 * through Command ids and keys through the history list. It then copies the selected history line,
 * or expects an information message when no line is selected. The navigator test checks the tree's
 * groups and which of them start expanded. It then clicks and keys through the tree, expecting one
 * registered message per user selection at the parent window and none when a resize rebuilds the
 * tree. Both tests end with an audit for unnamed controls.
 */
#include "AccessibilityAudit.h"
#include "messages/RegisteredMessages.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "toolwindows/CQuillaDlgExtCalculator.h"
#include "toolwindows/CQuillaDlgExtNavigator.h"
#include "toolwindows/NavigatorTable.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>

using namespace quilla::platform;

namespace {

// Stands in for the main window: records the registered messages it gets.
class MessageSink : public QWidget
{
public:
    // Holds each registered message's name and wParam, in the order they arrive.
    std::vector<std::pair<QString, qintptr>> received;

protected:
    // Decode yields nothing for events that are not registered messages, and those events are
    // ignored.
    void customEvent(QEvent* event) override
    {
        if (const auto message = RegisteredMessages::Decode(event)) {
            received.emplace_back(message->name, message->wParam);
        }
    }
};

} // namespace

TEST(CalculatorDrawer, ButtonsAndKeysWorkTheCalculatorAndCopyTakesTheSelectedLine)
{
    PlatformTestMode platform;
    QWidget host;
    auto* calc = new CQuillaDlgExtCalculator(&host);
    host.resize(320, 205);
    calc->resize(320, 205);
    host.show();
    using C = CQuillaDlgExtCalculator;
    // kIdDigit0 + 9 serves as the 9 button, so the loop presses 9, 0 and minutes-to-hours: 90
    // minutes is 1.50 hours.
    for (const int id : {int(C::kIdDigit0) + 9, int(C::kIdDigit0), int(C::kIdMinutesToHours)}) {
        calc->Command(id);
    }
    EXPECT_EQ(calc->History()->item(0)->text(), "90 min(s)=1 hours 30 min(s)");
    EXPECT_EQ(calc->Display()->text(), "1.50");
    // The keyboard while the calculator has the focus.
    QApplication::setActiveWindow(&host);
    calc->History()->setFocus();
    QTest::keyClicks(calc->History(), "2+3");
    QTest::keyClick(calc->History(), Qt::Key_Return);
    EXPECT_EQ(calc->Display()->text(), "5.00");
    ASSERT_EQ(calc->History()->count(), 2);
    EXPECT_EQ(calc->History()->currentRow(), 1);

    calc->History()->setCurrentRow(0);
    calc->Command(C::kIdCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "90 min(s)=1 hours 30 min(s)");
    EXPECT_TRUE(MessageBox::Shown().empty());

    // Escape clears the calculator: the history empties and the display reads "0". The Copy below
    // then has no line to take and shows the message.
    QTest::keyClick(calc->History(), Qt::Key_Escape);
    EXPECT_EQ(calc->History()->count(), 0);
    EXPECT_EQ(calc->Display()->text(), "0");
    calc->Command(C::kIdCopy);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "You must have a line selected to copy it!");
    EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::Information);
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(calc), ::testing::IsEmpty());
}

TEST(NavigatorDrawer, ATreeOfEveryItemWhoseUserSelectionAsksTheMainWindowToGoThere)
{
    MessageSink main;
    auto* navigator = new CQuillaDlgExtNavigator(&main);
    main.resize(150, 450);
    navigator->resize(150, 450);
    main.show();
    QTreeWidget* tree = navigator->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 8);
    const auto* diary = tree->topLevelItem(0);
    EXPECT_EQ(diary->text(0), "DIARY");
    EXPECT_EQ(diary->childCount(), 4);
    // Only DIARY, NUTRITION and TOOLS start expanded; every other group is collapsed.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString name = tree->topLevelItem(i)->text(0);
        const bool open = name == "DIARY" || name == "NUTRITION" || name == "TOOLS";
        EXPECT_EQ(tree->topLevelItem(i)->isExpanded(), open) << name.toStdString();
    }
    EXPECT_EQ(tree->topLevelItem(6)->child(5)->text(0), "Backup");
    // Processes and then discards whatever building the tree sent, so only the selections below
    // are counted.
    QCoreApplication::processEvents();
    main.received.clear();

    // The mouse on "DIARY", the keyboard down to "Text and Parameters", the mouse on "Backup".
    tree->setFocus();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(0)).center());
    QTest::keyClick(tree, Qt::Key_Down);
    const QRect backup = tree->visualItemRect(tree->topLevelItem(6)->child(5));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, backup.center());
    QCoreApplication::processEvents();
    std::vector<qintptr> codes;
    // Keeps only navigator selection messages. The three selections must carry the codes 'e', 'f'
    // and '|' in that order.
    for (const auto& [name, code] : main.received) {
        if (name == "QLSNavigatorSel") {
            codes.push_back(code);
        }
    }
    EXPECT_THAT(codes, ::testing::ElementsAre('e', 'f', '|'));

    // Opening or closing the drawer builds the tree again, and says nothing.
    main.received.clear();
    // Changing the drawer's height rebuilds the tree: afterwards nothing is current and no message
    // reaches the parent.
    navigator->resize(150, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(main.received.empty());
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(navigator), ::testing::IsEmpty());
}

TEST(NavigatorDrawer, ItemsAreFoundByNameIgnoringCase)
{
    // Matching ignores case, and a name with no item gives a null QChar.
    EXPECT_EQ(NavigatorCodeOf("export to text"), QChar('}'));
    EXPECT_EQ(NavigatorCodeOf("Options"), QChar('~'));
    EXPECT_TRUE(NavigatorCodeOf("Nowhere").isNull());
}
