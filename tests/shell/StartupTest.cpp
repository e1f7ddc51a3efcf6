/*
 * Runs CQuillaApp::InitInstance and ExitInstance from start to end, using program folders built by
 * ShellScope or SkinFixture. Each test checks the splash statuses, the main window, the chosen
 * skin and the boxes that MessageBox records. Options pairs each program folder with the scope's
 * instance name, so SingleInstance claims stay inside the test. The expected statuses are built
 * from SkinLoader's picture table, so a change to that table moves the count as well. Further
 * cases cover a folder without skins, random skin choice, fallback to the default skin, and a
 * second copy that hands over to the first.
 */
#include "ShellScope.h"
#include "SkinFixture.h"
#include "platform/Attention.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/CQuillaApp.h"
#include "shell/CQuillaDlg.h"
#include "shell/CQuillaDlgLogo.h"
#include "shell/SingleInstance.h"
#include "skin/SkinLoader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

class StartupTest : public ::testing::Test
{
protected:
    CQuillaApp::Options Options(const QString& programFolder) const
    {
        CQuillaApp::Options options;
        options.programFolder = programFolder;
        // The scope's instance name keeps one test's single-instance claim from meeting another's.
        options.instanceName = m_scope.InstanceName();
        return options;
    }

    // A program folder of the fixture also needs its tips, or start-up says they are missing.
    static void WriteTips(const SkinFixture& fixture)
    {
        QFile tips(fixture.ProgramFolder() + "TIPS.TXT");
        ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
        tips.write("A tip.\n");
    }

    static QString WhichSkin()
    {
        // The setting that ChooseSkin writes and that start-up reads the skin name from.
        return SettingsStore::ReadSettingString(QStringLiteral("whichSkin"));
    }

    // Supplies the instance name used by every app and SingleInstance in a test.
    ShellScope m_scope;
};

// Three fixed steps, one Loading line per picture, then five more; the 42 expected below holds
// while the table has 42 − 8 = 34 pictures.
QStringList NormalStartSteps()
{
    QStringList steps = {"Retrieving Fonts", "Registering Messages", "Checking Qt Version"};
    for (const char* picture : SkinLoader::PictureNames()) {
        steps << QStringLiteral("Loading %1.qls").arg(QLatin1String(picture));
    }
    steps << "Preparing Rich Text"
          << "Loading Window Layouts"
          << "Computing Transparency"
          << "Loading Main Buttons"
          << "Creating Main Windows";
    return steps;
}

} // namespace

TEST_F(StartupTest, NormalStart_FillsTheSplashInExactly42StepsThenTheMainWindowReplacesIt)
{
    CQuillaApp app(Options(ShellScope::BuildProgramFolder()));
    ASSERT_TRUE(app.InitInstance());

    // The app still holds the splash after start-up, so its recorded statuses can be read.
    CQuillaDlgLogo* splash = app.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Statuses(), NormalStartSteps());
    // Maximum equal to position means the bar ends exactly full.
    EXPECT_EQ(splash->Maximum(), 42);
    EXPECT_EQ(splash->Position(), 42);

    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_TRUE(app.MainWindow()->isVisible());
    // The splash window is destroyed once the main window shows, and app::SplashShown is cleared
    // with it.
    EXPECT_TRUE(splash->IsWindowDestroyed());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(app::SplashShown);

    // A fresh profile loads the default skin and says nothing.
    EXPECT_EQ(Skin::Folder(), ShellScope::BuildProgramFolder() + "QLSkins/Quilla Windows");
    EXPECT_TRUE(MessageBox::Shown().empty());
    EXPECT_EQ(app::ProgramFolder, ShellScope::BuildProgramFolder());
    EXPECT_TRUE(app::InstalledFonts.contains("DejaVu Sans"));
    EXPECT_TRUE(app::MainShortcutsEnabled) << "start-up ended without a prompt: the keys work";

    // ExitInstance empties the installed font list and drops the main window.
    EXPECT_EQ(app.ExitInstance(), CQuillaApp::kExitNormal);
    EXPECT_TRUE(app::InstalledFonts.isEmpty());
    EXPECT_EQ(app.MainWindow(), nullptr);
}

TEST_F(StartupTest, NoUsableSkin_EndsStartupAfterBothMessages)
{
    SkinFixture fixture; // a program folder without any skin
    CQuillaApp app(Options(fixture.ProgramFolder()));

    // Start-up returns false with kExitNoSkin, leaves no main window and hides the splash, after
    // exactly two boxes.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitCode(), CQuillaApp::kExitNoSkin);
    EXPECT_EQ(app.MainWindow(), nullptr);
    EXPECT_FALSE(app::SplashShown);
    ASSERT_NE(app.Splash(), nullptr);
    EXPECT_FALSE(app.Splash()->isVisible());

    const auto& shown = MessageBox::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Unable to load skin file - Quilla Windows.\nQuilla will try to "
                             "load the default skin.");
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(shown[1].text.startsWith("Quilla was unable to load its default skin."));
    EXPECT_EQ(shown[1].caption, "Quilla Suite v3.10");
    EXPECT_EQ(shown[1].icon, MessageIcon::Error);
    EXPECT_TRUE(shown[1].taskModal);
    EXPECT_EQ(app.ExitInstance(), CQuillaApp::kExitNoSkin);
}

TEST_F(StartupTest, RandomSkinWithEmptySkinsFolder_KeepsWhichSkinAndGoesOnToLoadIt)
{
    SkinFixture fixture;
    QDir().mkpath(fixture.ProgramFolder() + "QLSkins");
    // randomSkin is set but QLSkins is empty, so there is nothing to pick from: whichSkin keeps
    // its value, and start-up tries that name first.
    SettingsStore::WriteSettingInt("randomSkin", 1);
    SettingsStore::WriteSettingString("whichSkin", "Kept Skin");

    CQuillaApp app(Options(fixture.ProgramFolder()));
    EXPECT_FALSE(app.InitInstance()); // the folder holds no skin at all

    EXPECT_EQ(WhichSkin(), "Kept Skin");
    ASSERT_FALSE(MessageBox::Shown().empty());
    EXPECT_TRUE(
        MessageBox::Shown().front().text.startsWith("Unable to load skin file - Kept Skin."));
}

TEST_F(StartupTest, RandomSkin_PicksAmongTheSkinsOfTheFolderAndStartsWithIt)
{
    SkinFixture fixture;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        fixture.WriteSkin(name);
    }
    SettingsStore::WriteSettingString("whichSkin", "Before");
    CQuillaApp::ChooseSkin(fixture.ProgramFolder());
    EXPECT_EQ(WhichSkin(), "Before"); // "randomSkin" is 0

    SettingsStore::WriteSettingInt("randomSkin", 1);
    QSet<QString> picked;
    // 100 draws among three skins should reach each one; if the choice is uniform, the chance of
    // missing one is about 3·(2/3)^100, far too small to cause a flaky result.
    for (int i = 0; i < 100; ++i) {
        CQuillaApp::ChooseSkin(fixture.ProgramFolder());
        picked.insert(WhichSkin());
    }
    EXPECT_EQ(picked, QSet<QString>({"Alpha", "Beta", "Gamma"}));

    // Tips are written only now, so the start below passes without a missing-tips message.
    WriteTips(fixture);
    CQuillaApp app(Options(fixture.ProgramFolder()));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(Skin::Folder(), fixture.SkinFolder(WhichSkin()));
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(StartupTest, BrokenChosenSkin_FallsBackToTheDefaultAndStarts)
{
    SkinFixture fixture;
    fixture.WriteSkin("Broken", SkinFixtureOptions().Without("graph_pushed"));
    fixture.WriteSkin(SkinLoader::kDefaultSkin);
    SettingsStore::WriteSettingString("whichSkin", "Broken");
    WriteTips(fixture);

    CQuillaApp app(Options(fixture.ProgramFolder()));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(Skin::Folder(), fixture.SkinFolder(SkinLoader::kDefaultSkin));
    // Only the missing-picture box and the fallback warning appear; the default skin then loads.
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "Unable to load graph_pushed.qls");
    // The failed pictures were counted too; the bar stops at full.
    EXPECT_GT(app.Splash()->Statuses().size(), 42);
    EXPECT_EQ(app.Splash()->Position(), 42);
}

TEST_F(StartupTest, AnotherCopyRuns_StartEndsAtOnceWithoutAnyWindow)
{
    SingleInstance running(m_scope.InstanceName());
    // This object claims the instance name first, so the app's own claim finds another copy
    // running.
    ASSERT_EQ(running.Claim(), SingleInstance::Outcome::First);

    SkinFixture fixture;
    fixture.WriteSkin(SkinLoader::kDefaultSkin);
    CQuillaApp app(Options(fixture.ProgramFolder()));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitCode(), CQuillaApp::kExitNormal);
    // The second copy stops before making a splash or loading any skin, yet still exits with
    // kExitNormal.
    EXPECT_EQ(app.Splash(), nullptr);
    EXPECT_EQ(app.MainWindow(), nullptr);
    EXPECT_TRUE(Skin::Folder().isEmpty());
}

TEST_F(StartupTest, RestoreRequestOfALaterCopy_RestoresTheMainWindowWithBeepAndFlash)
{
    SkinFixture fixture;
    fixture.WriteSkin(SkinLoader::kDefaultSkin);
    CQuillaApp app(Options(fixture.ProgramFolder()));
    ASSERT_TRUE(app.InitInstance());
    CQuillaDlg* window = app.MainWindow();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    SingleInstance later(m_scope.InstanceName());
    // The later copy hands its restore request to the running app, which restores the window,
    // beeps once and flashes once; the flash is awaited for up to 5 s because the request arrives
    // later.
    EXPECT_EQ(later.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([] { return Attention::Flashes() == 1; }, 5000));
    EXPECT_EQ(Attention::Beeps(), 1);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}
