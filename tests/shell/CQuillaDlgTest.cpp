/*
 * Builds the main window over a generated skin and checks the layout it takes from the skin's
 * module-button height. It also checks the minimise button, the Escape, Return and Exit behaviour,
 * dragging by the bare surface, and the title update on the QLSSetText message. MakeWindow writes
 * the skin and loads it through SkinLoader before it constructs the window, so each window is
 * built from the skin just written. The scope and fixture members live for the whole test.
 */
#include "shell/CQuillaDlg.h"

#include "ShellScope.h"
#include "SkinFixture.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomTitleBar.h"
#include "platform/SettingsStore.h"
#include "skin/SkinLoader.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A main window over a fixture skin whose module buttons are h pixels high.
class MainWindowTest : public ::testing::Test
{
protected:
    std::unique_ptr<CQuillaDlg> MakeWindow(int h)
    {
        // The skin must be written and loaded before construction, since the window's layout
        // depends on the loaded button height.
        m_fixture.WriteSkin("Test", SkinFixtureOptions().ButtonHeight(h));
        EXPECT_TRUE(SkinLoader(m_fixture.ProgramFolder()).LoadSkin("Test"));
        return std::make_unique<CQuillaDlg>();
    }

    ShellScope m_scope;
    SkinFixture m_fixture;
};

} // namespace

TEST_F(MainWindowTest, WindowAndButtons_FollowTheSkinsButtonHeight)
{
    for (const int h : {20, 200}) {
        SCOPED_TRACE(h);
        auto window = MakeWindow(h);
        // The height is 540 plus h, giving 560 for h = 20 and 740 for h = 200; the width stays
        // 780.
        EXPECT_EQ(window->size(), QSize(780, h == 20 ? 560 : 740));
        EXPECT_EQ(window->TitleStrip()->geometry(), QRect(30, 30, 419, 20));
        EXPECT_EQ(window->TitleStrip()->text(), "Quilla Suite v3.10");

        // The top row and title strip are fixed, the module row starts at y 50 with height h, and
        // the side buttons start at h + 50.
        const struct
        {
            int id;
            QRect place;
        } expected[] = {
            {CQuillaDlg::kIdAbout, {450, 30, 100, 20}},
            {CQuillaDlg::kIdExit, {650, 30, 100, 20}},
            {CQuillaDlg::kIdDiary, {30, 50, 110, h}},
            {CQuillaDlg::kIdGraph, {540, 50, 100, h}},
            {CQuillaDlg::kIdTools, {640, 50, 110, h}},
            {CQuillaDlg::kIdOpen, {30, h + 50, 30, 90}},
            {CQuillaDlg::kIdHelp, {720, h + 50, 30, 90}},
        };
        for (const auto& button : expected) {
            SCOPED_TRACE(button.id);
            CCustomButton* widget = window->Button(button.id);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->geometry(), button.place);
            EXPECT_TRUE(widget->HasPictures());
            // Tab reaches every button; a click does not move the focus.
            EXPECT_EQ(widget->focusPolicy(), Qt::TabFocus);
        }
        int buttons = 0;
        // ButtonPlaces(h) lists every button place, and the window must hold a button for each,
        // fourteen in all.
        for (const auto& place : CQuillaDlg::ButtonPlaces(h)) {
            buttons += window->Button(place.id) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(buttons, 14);
    }
}

TEST_F(MainWindowTest, ExitEndsTheWindowWhileMinimizeAndEscapeOnlyMinimise)
{
    auto window = MakeWindow(40);
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();

    QTest::mouseClick(window->Button(CQuillaDlg::kIdMinimize), Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();

    // Escape minimises the dialog instead of closing it.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    QTest::keyClick(window.get(), Qt::Key_Return); // no default button
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(window->isVisible());

    QTest::mouseClick(window->Button(CQuillaDlg::kIdExit), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    // The dialog finishes with the Exit button's id as its result.
    EXPECT_EQ(finished.at(0).at(0).toInt(), CQuillaDlg::kIdExit);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, PressOnTheSurface_DragsTheWindow)
{
    auto window = MakeWindow(40);
    window->move(100, 100);
    window->show();
    const QPoint surface(10, 300); // left of the Open button, on no control
    // The press must land on no child widget, or the child would take it instead of the window.
    ASSERT_EQ(window->childAt(surface), nullptr);

    QTest::mousePress(window.get(), Qt::LeftButton, {}, surface);
    QTest::mouseMove(window.get(), surface + QPoint(25, 15));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, surface + QPoint(25, 15));
    // The window moves by the drag distance: (100, 100) plus (25, 15) gives (125, 115).
    EXPECT_EQ(window->pos(), QPoint(125, 115));
}

TEST_F(MainWindowTest, SetTextMessage_PutsTheDiaryNameIntoTheTitle)
{
    auto window = MakeWindow(40);
    window->Session().Select("/home/ann/Travel.qli", 16, "Travel");
    // Send delivers at once, and the title gains " - " and the short name.
    RegisteredMessages::Send(window.get(), "QLSSetText");
    EXPECT_EQ(window->TitleStrip()->text(), "Quilla Suite v3.10 - Travel");

    window->Session().Deselect();
    // A posted message waits until posted events are sent; without a selection the title is the
    // bare program name again.
    RegisteredMessages::Post(window.get(), "QLSSetText");
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(window->TitleStrip()->text(), "Quilla Suite v3.10");
}
