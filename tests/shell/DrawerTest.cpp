/*
 * Tests the three tool drawers along the bottom of the main window. It checks their closed strips
 * and open places for any module-button height, and the commands, registered messages, shortcut
 * keys, strip clicks and hovering that open and close them. Each drawer's open state shows in a
 * global app flag such as app::CalculatorOpen, which the tests read after each action. Moving the
 * window closes open drawers and puts strips and pages back in their usual places. Whether a strip
 * reacts to hovering depends on start-up's prompt and, for the navigator, on the entry editor.
 */
#include "MainWindowFixture.h"
#include "controls/CCustomTitleBar.h"
#include "shell/CToolDrawer.h"
#include "shell/DrawerController.h"
#include "shell/ModulePages.h"

#include <QTest>

namespace {

using Kind = DrawerController::Kind;

class Drawers : public MainWindowFixture
{
protected:
    QRect Place(Kind kind) const { return Drawer(kind)->geometry(); }
    CToolDrawer* Drawer(Kind kind) const
    {
        // Window() is reached through a non-const fixture, so the const helper casts its own
        // constness away.
        return const_cast<Drawers*>(this)->Window().Drawers().Window(kind);
    }
};

} // namespace

TEST_F(Drawers, StripsAndOpenDrawersSitBelowTheModuleAreaForAnyButtonHeight)
{
    for (const int h : {20, 200}) {
        SCOPED_TRACE(h);
        CQuillaDlg& window = MakeWindow(h);
        // Each strip is 15 high with its top at h + 521. An open drawer grows upward from the same
        // bottom: the navigator starts at h + 71 with height 465 and so ends at h + 536.
        const struct
        {
            Kind kind;
            QRect strip;
            QRect open;
            const char* text;
        } expected[] = {
            {Kind::Navigator,
             {90, h + 521, 150, 15},
             {90, h + 71, 150, 465},
             "Easy Access Navigator"},
            {Kind::ScratchPad, {240, h + 521, 130, 15}, {240, h + 326, 130, 210}, "Scratch Pad"},
            {Kind::Calculator, {370, h + 521, 320, 15}, {370, h + 316, 320, 220}, "Calculator"},
        };
        for (const auto& drawer : expected) {
            ASSERT_NE(Drawer(drawer.kind), nullptr);
            EXPECT_EQ(Place(drawer.kind), drawer.strip);
            // A closed drawer stays visible as its strip.
            EXPECT_TRUE(Drawer(drawer.kind)->isVisible());
            EXPECT_EQ(Drawer(drawer.kind)->Strip()->text(), drawer.text);
            window.Drawers().Open(drawer.kind);
            EXPECT_EQ(Place(drawer.kind), drawer.open);
            // Open or closed, the bottom edge stays at H + 536.
            EXPECT_EQ(Place(drawer.kind).bottom() + 1, h + 536);
            window.Drawers().Close(drawer.kind);
            EXPECT_EQ(Place(drawer.kind), drawer.strip);
        }
    }
}

TEST_F(Drawers, CommandsKeysAndMessages_OpenCloseAndToggleEachDrawer)
{
    CQuillaDlg& window = MakeWindow();
    const struct
    {
        Kind kind;
        int command;
        const char* in;
        const char* out;
        bool* open;
    } drawers[] = {
        {Kind::Calculator, 3810, "QLSCalculatorIn", "QLSCalculatorOut", &app::CalculatorOpen},
        {Kind::Navigator, 3812, "QLSNavigatorIn", "QLSNavigatorOut", &app::NavigatorOpen},
        {Kind::ScratchPad, 3813, "QLSScratchPadIn", "QLSScratchPadOut", &app::ScratchPadOpen},
    };
    for (const auto& d : drawers) {
        SCOPED_TRACE(d.command);
        // The same command toggles: the first opens the drawer to its full open height, and the
        // second leaves only the 15-pixel strip.
        window.OnCommand(d.command);
        EXPECT_TRUE(*d.open);
        EXPECT_EQ(Place(d.kind).height(), DrawerController::OpenRect(d.kind, 40, 780).height());
        window.OnCommand(d.command);
        EXPECT_FALSE(*d.open);
        EXPECT_EQ(Place(d.kind).height(), 15);

        RegisteredMessages::Send(&window, d.in);
        EXPECT_TRUE(*d.open);
        // Post only queues the message; ProcessPosted delivers it before the flag is checked.
        RegisteredMessages::Post(&window, d.out);
        ProcessPosted();
        EXPECT_FALSE(*d.open);
        // Only its own drawer moves.
        for (const auto& other : drawers) {
            EXPECT_EQ(*other.open, false);
        }
    }

    // Ctrl+F2 and Ctrl+F3, once the keys are on.
    app::MainShortcutsEnabled = true;
    InstallShortcutKeys();
    QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(app::NavigatorOpen);
    QTest::keyClick(&window, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(app::CalculatorOpen);
    // Ctrl+F2 again closes the navigator, so the keys toggle too.
    QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(app::NavigatorOpen);

    // A click on a strip toggles its drawer.
    CToolDrawer* scratch = Drawer(Kind::ScratchPad);
    QTest::mouseClick(scratch->Strip(), Qt::LeftButton);
    EXPECT_TRUE(app::ScratchPadOpen);
    QTest::mouseClick(scratch->Strip(), Qt::LeftButton);
    EXPECT_FALSE(app::ScratchPadOpen);
}

TEST_F(Drawers, MovingTheWindow_ClosesAnOpenDrawerAndKeepsEverythingInPlace)
{
    CQuillaDlg& window = MakeWindow(40);
    window.move(100, 100);
    // Posted events from the first move are handled before the drawers open, so only the second
    // move closes them.
    ProcessPosted();
    window.Drawers().Open(Kind::Calculator);
    window.Drawers().Open(Kind::Navigator);
    ASSERT_TRUE(app::CalculatorOpen);

    window.move(160, 130);
    ProcessPosted();
    EXPECT_FALSE(app::CalculatorOpen);
    EXPECT_FALSE(app::NavigatorOpen);
    // With h = 40 the closed strips sit at 40 + 521 = 561, and page 0 ends right above them at 90
    // + 471 = 561.
    EXPECT_EQ(Place(Kind::Calculator), QRect(370, 561, 320, 15));
    EXPECT_EQ(Place(Kind::Navigator), QRect(90, 561, 150, 15));
    EXPECT_EQ(window.Pages().Page(0)->geometry(), QRect(90, 90, 600, 471));
    // LastPosition follows the latest move.
    EXPECT_EQ(window.LastPosition(), QPoint(160, 130));
}

TEST_F(Drawers, RestingOnAStrip_OpensItsDrawerOnlyOnceStartUpsPromptClosed)
{
    CQuillaDlg& window = MakeWindow();
    CToolDrawer* navigator = Drawer(Kind::Navigator);
    EXPECT_TRUE(navigator->StripReacts()) << "start-up ended without a prompt";
    // As while start-up's prompt is open.
    app::MainShortcutsEnabled = false;
    // With the main shortcuts off, the strip ignores the pointer until the session reports
    // start-up's first prompt closed.
    EXPECT_FALSE(navigator->StripReacts());
    window.Session().SetFirstPromptClosed();
    EXPECT_TRUE(navigator->StripReacts());
    // An open entry editor stops only the navigator's strip, while the calculator's still reacts.
    window.Session().SetEntryEditorOpen(true);
    EXPECT_FALSE(navigator->StripReacts());
    EXPECT_TRUE(Drawer(Kind::Calculator)->StripReacts());
    window.Session().SetEntryEditorOpen(false);

    QEvent enter(QEvent::Enter);
    // A synthetic enter event stands for resting the pointer on the strip. The drawer opens only
    // after a delay, so the test waits up to three seconds.
    QCoreApplication::sendEvent(navigator->Strip(), &enter);
    EXPECT_TRUE(QTest::qWaitFor([] { return app::NavigatorOpen; }, 3000));
    EXPECT_EQ(Place(Kind::Navigator).height(), 465);
    (void)window;
}
