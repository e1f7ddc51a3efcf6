/*
 * Tests the splash window: its size and logo area in dialog units, its progress bar, and the
 * static calls that reach the one current splash. Advance moves the bar and sets the status text,
 * while DestroyIfShown acts only on a splash that has been shown. The global app::SplashShown
 * follows show and destroy. With the opening animation on, destruction clears that flag at once,
 * and the window shrinks its mask toward its centre before it hides.
 */
#include "shell/CQuillaDlgLogo.h"

#include "ShellScope.h"
#include "platform/OpeningAnimation.h"

#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(SplashWindow, LayoutOfItsTemplate)
{
    ShellScope scope;
    CQuillaDlgLogo splash;
    // 240 by 81 dialog units, the logo 240 by 37 at the top.
    EXPECT_EQ(splash.size(), splash.Units().ToPixels(QSize(240, 81)));
    EXPECT_EQ(splash.LogoRect(), splash.Units().ToPixels(QRect(0, 0, 240, 37)));
    EXPECT_EQ(splash.Status(), "Loading Quilla Suite...");
    auto* progress = splash.Control<QProgressBar>(CQuillaDlgLogo::kIdProgress);
    ASSERT_NE(progress, nullptr);
    // The progress bar lies wholly below the logo.
    EXPECT_GE(progress->geometry().top(), splash.LogoRect().bottom());
    EXPECT_EQ(splash.Maximum(), 42);
    EXPECT_EQ(splash.Position(), 0);
}

TEST(SplashWindow, ShownFlagFollowsTheWindowAndAdvancingStopsAtFull)
{
    ShellScope scope;
    CQuillaDlgLogo::Advance("Nothing to advance"); // no splash yet: nothing happens

    CQuillaDlgLogo splash;
    EXPECT_EQ(CQuillaDlgLogo::Current(), &splash);
    CQuillaDlgLogo::DestroyIfShown(); // not shown yet: nothing happens
    EXPECT_FALSE(splash.IsWindowDestroyed());

    splash.show();
    EXPECT_TRUE(app::SplashShown);
    // Forty-five steps against a maximum of 42: the position stops at 42, but the status still
    // takes each text and ends at "Step 44".
    for (int i = 0; i < 45; ++i) {
        CQuillaDlgLogo::Advance(QStringLiteral("Step %1").arg(i));
    }
    EXPECT_EQ(splash.Position(), 42);
    EXPECT_EQ(splash.Status(), "Step 44");

    CQuillaDlgLogo::DestroyIfShown();
    EXPECT_FALSE(app::SplashShown);
    EXPECT_TRUE(splash.IsWindowDestroyed());
    EXPECT_FALSE(splash.isVisible());
    // After destruction Advance no longer reaches this splash, so the status stays as it was.
    CQuillaDlgLogo::Advance("After the end");
    EXPECT_EQ(splash.Status(), "Step 44");
}

TEST(SplashWindow, DestroyedWindow_ShrinksToItsCentreThenDisappears)
{
    ShellScope scope;
    quilla::platform::OpeningAnimation::SetEnabled(true);
    CQuillaDlgLogo splash;
    splash.show();
    const QRect full = splash.rect();

    splash.DestroyWindow();
    EXPECT_FALSE(app::SplashShown); // at once, for whoever asks next
    EXPECT_TRUE(splash.isVisible());
    // First wait for the mask that the animation sets; the window stays visible meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !splash.mask().isEmpty(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect shown = splash.mask().boundingRect();
            // The mask must become less than half the full width while staying centred on the same
            // point.
            return shown.width() < full.width() / 2 && shown.center() == full.center();
        },
        1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 1000));
    EXPECT_TRUE(splash.mask().isEmpty()); // its own (empty) mask is back
    // The animation switch is set for the whole class, so it is turned off again before the test
    // ends.
    quilla::platform::OpeningAnimation::SetEnabled(false);
}
