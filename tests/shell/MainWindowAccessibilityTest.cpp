// The main window as a screen reader and a keyboard user find it: every button named, every
// button and drawer strip reached by Tab.

#include "AccessibilityAudit.h"
#include "MainWindowFixture.h"
#include "controls/CCustomButton.h"
#include "controls/ControlId.h"

#include <QAccessible>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using MainWindowAccessibility = MainWindowFixture;

} // namespace

TEST_F(MainWindowAccessibility, EveryButtonAndStripHasANameAndTabReachesIt)
{
    CQuillaDlg& window = MakeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Joining the unnamed controls into one string makes a failure print their list.
    EXPECT_EQ(AccessibilityAudit::UnnamedControls(&window).join("; ").toStdString(), "");

    const QList<QWidget*> chain = AccessibilityAudit::TabChain(&window);
    for (const CQuillaDlg::ButtonPlace& place : CQuillaDlg::ButtonPlaces(40)) {
        CCustomButton* button = window.Button(place.id);
        // Stops the test here, because the next lines would dereference a missing button.
        ASSERT_NE(button, nullptr) << place.picture;
        EXPECT_TRUE(chain.contains(button)) << place.picture << " is not reached by Tab";
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty())
            << place.picture;
    }
    // Strips are found by their control id, not by pointer, since the test holds no pointer to
    // them.
    for (const int strip : {2903, 2904, 2910}) {
        const auto reached = std::find_if(chain.begin(), chain.end(), [strip](QWidget* widget) {
            return ControlId::Of(widget) == strip;
        });
        EXPECT_NE(reached, chain.end()) << "drawer strip " << strip;
    }
}

TEST_F(MainWindowAccessibility, ModuleButtonsSayWhatTheyOpenAndTheirKey)
{
    CQuillaDlg& window = MakeWindow();
    QAccessibleInterface* create =
        QAccessible::queryAccessibleInterface(window.Button(CQuillaDlg::kIdCreate));
    EXPECT_EQ(create->text(QAccessible::Name), QStringLiteral("Create"));
    EXPECT_EQ(create->role(), QAccessible::Button);
    QAccessibleInterface* diary =
        QAccessible::queryAccessibleInterface(window.Button(CQuillaDlg::kIdDiary));
    EXPECT_EQ(diary->text(QAccessible::Name), QStringLiteral("Diary"));
    // The description must carry the shortcut key along with what the button opens.
    EXPECT_TRUE(diary->text(QAccessible::Description).contains(QStringLiteral("F2")));
}
