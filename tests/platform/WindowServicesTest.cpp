/*
 * Tests the platform services that the program reaches through seams: a clock that can be fixed
 * and advanced, private temporary files, beep and caption-flash counters, the opening animation of
 * dialogs, and the settings file. PlatformTestMode is scoped, so its effects hold only while the
 * object lives, and the later tests check what comes back when it ends. The animation tests let
 * the event loop run through WaitFor, because the growth happens on timers after show() and
 * reveals the window only through its mask.
 */
#include "platform/AddressOpener.h"
#include "platform/Attention.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/OpeningAnimation.h"
#include "platform/PlatformTestMode.h"
#include "platform/SettingsStore.h"
#include "platform/TemporaryFile.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

// Processes events until `done` holds or five seconds pass.
template <typename Done> bool WaitFor(Done done)
{
    // The condition is checked once more after the deadline, so a state reached during the last
    // wait still counts as success.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        // qWait processes events while it waits, which is what lets animation timers fire in
        // between checks.
        QTest::qWait(10);
    }
    return done();
}

} // namespace

TEST(ClockTest, FixedClock_GivesTheSetMomentAndMovesOnlyWhenAdvanced)
{
    // A leap-day moment 30 seconds before midnight: advancing 45 seconds must cross both the day
    // and the month, to 2024-03-01 00:00:15.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 30));
    Clock::SetNow(moment);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), moment);
    EXPECT_EQ(Clock::NowSeconds(), moment.toSecsSinceEpoch());
    Clock::Advance(45);
    EXPECT_EQ(Clock::Now().date(), QDate(2024, 3, 1));
    EXPECT_EQ(Clock::Now().time(), QTime(0, 0, 15));
    Clock::UseSystemTime();
    EXPECT_FALSE(Clock::IsFixed());
    // Back on system time, the clock may differ from Qt's own clock only by the two seconds a slow
    // run could take.
    EXPECT_LE(std::abs(Clock::NowSeconds() - QDateTime::currentSecsSinceEpoch()), 2);
}

TEST(TemporaryFileTest, FilesAreUniquePrivateInTheTempFolderUntilRemoved)
{
    QString reason;
    // The reason argument is optional; the second call leaves it out and must still succeed.
    const auto first =
        TemporaryFile::Create(QStringLiteral("QLV"), QStringLiteral(".wav"), &reason);
    const auto second = TemporaryFile::Create(QStringLiteral("QLV"), QStringLiteral(".wav"));
    ASSERT_TRUE(first.has_value()) << reason.toStdString();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    const QFileInfo info(*first);
    EXPECT_EQ(info.absolutePath(), QDir(TemporaryFile::Folder()).absolutePath());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("QLV")));
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(info.size(), 0);
    // Neither group nor others may read or write the new file.
    EXPECT_EQ(info.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    EXPECT_TRUE(TemporaryFile::Remove(*first));
    EXPECT_FALSE(QFile::exists(*first));
    // Removing a file that is already gone still counts as success.
    EXPECT_TRUE(TemporaryFile::Remove(*first)); // already gone
    EXPECT_TRUE(TemporaryFile::Remove(*second));

    // A prefix that names a folder that does not exist makes creation fail, and the reason must
    // then say why.
    EXPECT_FALSE(TemporaryFile::Create(QStringLiteral("no-such-folder/QLG"), {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST(AttentionTest, Seam_CountsBeepsAndFlashes)
{
    // Under the test mode the calls are only counted, and the counts are expected to start from
    // zero, so two beeps read 2 and one flash reads 1.
    PlatformTestMode platform;
    QWidget window;
    Attention::Beep();
    Attention::Beep();
    Attention::FlashCaption(&window);
    EXPECT_EQ(Attention::Beeps(), 2);
    EXPECT_EQ(Attention::Flashes(), 1);
}

TEST(PlatformTestModeTest, SwitchesEverySeamOnForItsLifetime)
{
    {
        PlatformTestMode platform;
        EXPECT_TRUE(MessageBox::SeamEnabled());
        EXPECT_TRUE(AddressOpener::SeamEnabled());
        EXPECT_FALSE(OpeningAnimation::Enabled());
        // The clock is fixed inside the scope; the check after the scope shows that the end of
        // test mode also returns it to system time.
        Clock::SetNow(QDateTime(QDate(2001, 1, 1), QTime(8, 0)));
    }
    EXPECT_FALSE(MessageBox::SeamEnabled());
    EXPECT_FALSE(AddressOpener::SeamEnabled());
    EXPECT_TRUE(OpeningAnimation::Enabled());
    EXPECT_FALSE(Clock::IsFixed());
}

TEST(OpeningAnimationTest, CentreOver_PutsTheWindowOnTheOwnersCentre)
{
    QWidget main;
    main.setGeometry(100, 80, 800, 600);
    QDialog dialog(&main);
    dialog.resize(200, 100);
    OpeningAnimation::CentreOver(&dialog, &main);
    // Frame geometries are compared, so the window frame is included when centring on the owner.
    EXPECT_EQ(dialog.frameGeometry().center(), main.frameGeometry().center());
}

TEST(OpeningAnimationTest, GrowFromCentre_RevealsGraduallyAndEndsAtTheExactGeometry)
{
    QDialog dialog;
    dialog.setGeometry(50, 60, 300, 200);
    const QRect geometry = dialog.geometry();
    // The animation is set up before show(); it works only through the mask and never moves or
    // resizes the window, as the geometry checks show.
    OpeningAnimation::GrowFromCentre(&dialog);
    dialog.show();
    // At first only a small part around the centre is visible.
    ASSERT_FALSE(dialog.mask().isEmpty());
    EXPECT_LT(dialog.mask().boundingRect().width(), 300);
    EXPECT_TRUE(dialog.mask().boundingRect().contains(dialog.rect().center()));
    EXPECT_EQ(dialog.geometry(), geometry);

    // The animation ends by clearing the mask, leaving the full window visible at its original
    // geometry.
    ASSERT_TRUE(WaitFor([&] { return dialog.mask().isEmpty(); }));
    EXPECT_EQ(dialog.geometry(), geometry);
}

TEST(OpeningAnimationTest, GrowFromCentre_KeepsAWindowsOwnOutline)
{
    QDialog dialog;
    dialog.setGeometry(50, 60, 300, 200);
    // An elliptic mask of the window's own: while it grows, the partial mask differs from the
    // ellipse but stays centred inside it.
    const QRegion outline(QRect(0, 0, 300, 200), QRegion::Ellipse);
    dialog.setMask(outline);
    OpeningAnimation::GrowFromCentre(&dialog);
    dialog.show();
    EXPECT_NE(dialog.mask(), outline);
    EXPECT_TRUE(outline.contains(dialog.mask().boundingRect().center()));
    ASSERT_TRUE(WaitFor([&] { return dialog.mask() == outline; }));
    // Waiting one more full animation length shows that no late step overwrites the restored
    // outline.
    QTest::qWait(OpeningAnimation::kDurationMs);
    EXPECT_EQ(dialog.mask(), outline);
}

TEST(OpeningAnimationTest, ModalExec_IsNotHeldUpAndDisabledAnimationSetsNoMask)
{
    QDialog dialog;
    dialog.resize(120, 80);
    OpeningAnimation::GrowFromCentre(&dialog);
    // The accept comes from a timer inside the modal loop, so exec() returning Accepted shows the
    // animation does not hold that loop up.
    QTimer::singleShot(20, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    // With test mode on, the animation is disabled and the dialog shows with no mask at all.
    PlatformTestMode platform;
    QDialog quiet;
    quiet.resize(120, 80);
    OpeningAnimation::GrowFromCentre(&quiet);
    quiet.show();
    EXPECT_TRUE(quiet.mask().isEmpty());
}

TEST(PlatformTestModeTest, GivesEachTestAFreshSettingsFileAndRestoresTheOneBefore)
{
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.ini"));
    // A settings file of the test's own, holding 9; test mode must hide it and then bring it back
    // unchanged.
    SettingsStore::SetFilePath(mine);
    SettingsStore::WriteSettingInt(QStringLiteral("RemindersDays"), 9);
    {
        PlatformTestMode platform;
        EXPECT_NE(SettingsStore::FilePath(), mine);
        // The fresh file does not see the 9 written before; the 5 written inside stays in the
        // fresh file.
        EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("RemindersDays")), 1);
        SettingsStore::WriteSettingInt(QStringLiteral("RemindersDays"), 5);
    }
    EXPECT_EQ(SettingsStore::FilePath(), mine);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("RemindersDays")), 9);
    // The path is cleared because the temporary folder, and the file in it, go away when the test
    // ends.
    SettingsStore::SetFilePath(QString());
}
