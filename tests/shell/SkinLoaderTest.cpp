/*
 * Tests SkinLoader against skin folders that SkinFixture writes under a temporary program folder.
 * Each test checks what LoadSkin or LoadSkinWithFallback returns and what it leaves behind: the
 * static Skin values, the status strings passed to the SetProgress callback, and the messages
 * caught by RecordingSkinReporter. LoadSkin tries one named skin. LoadSkinWithFallback reports a
 * fallback warning when that skin fails and then tries SkinLoader::kDefaultSkin. The cases cover
 * the index size, the button height limits, missing or non-bitmap pictures, pipes, oversized
 * bitmaps and the listing of skin names.
 */
#include "skin/SkinLoader.h"

#include "RecordingSkinReporter.h"
#include "SkinFixture.h"
#include "platform/PlatformTestMode.h"
#include "platform/SettingsStore.h"
#include "skin/Skin.h"
#include "skin/SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Expected text when the index file is too short; a 163-byte index draws it below, while a
// 200-byte one is accepted.
const QString kIndexSizeMessage = QStringLiteral("The index size is incorrect!");
const QString kButtonSizeMessage =
    QStringLiteral("Invalid button size! The main buttons must be between 20 and 200 pixels high!");

// Builds the warning shown between a failed skin and the try at the default skin; %1 takes the
// skin name as given, so FallbackMessage("Short") names Short in its first sentence.
QString FallbackMessage(const QString& name)
{
    return QStringLiteral("Unable to load skin file - %1.\nQuilla will try to load the default "
                          "skin.")
        .arg(name);
}

class SkinLoaderTest : public ::testing::Test
{
protected:
    // Skin keeps the loaded folder, pictures and colours in static state, so without this reset a
    // later test would see the skin an earlier one loaded.
    void TearDown() override { Skin::Reset(); }

    // Owns the temporary program folder and writes the skins into its QLSkins folder.
    SkinFixture fixture;
    // Records every message instead of showing a box, so tests can compare texts, captions, icons
    // and flags.
    RecordingSkinReporter reporter;
};

} // namespace

TEST_F(SkinLoaderTest, CompleteSkin_SetsSkinValuesAndReportsEachPicture)
{
    fixture.WriteSkin(QStringLiteral("Blue"), SkinFixtureOptions().ButtonHeight(64));
    SkinLoader loader(fixture.ProgramFolder(), &reporter);
    QStringList progress;
    // The callback appends each status, one per picture, so the list length must equal
    // kPictureCount.
    loader.SetProgress([&](const QString& status) { progress << status; });

    ASSERT_TRUE(loader.LoadSkin(QStringLiteral("Blue")));

    EXPECT_TRUE(reporter.messages.empty());
    const QString folder = fixture.SkinFolder(QStringLiteral("Blue"));
    EXPECT_EQ(Skin::Folder(), folder);
    EXPECT_EQ(Skin::PicturePath(QStringLiteral("back_all.qls")), folder + "/back_all.qls");
    EXPECT_EQ(Skin::ButtonHeight(), 64);
    EXPECT_EQ(Skin::BodyBackPicture(), folder + "/body_back.qls");
    EXPECT_EQ(Skin::BodyFrontPicture(), folder + "/body_front.qls");
    EXPECT_EQ(Skin::Author(), QStringLiteral("Test Author"));
    EXPECT_EQ(Skin::Colour(SkinColour::Outline), QColor(0, 255, 0));
    // The first and last statuses pin the order in which the loader walks its picture table:
    // back_all first, body_front last.
    ASSERT_EQ(progress.size(), SkinLoader::kPictureCount);
    EXPECT_EQ(progress.first(), QStringLiteral("Loading back_all.qls"));
    EXPECT_EQ(progress.last(), QStringLiteral("Loading body_front.qls"));
}

TEST_F(SkinLoaderTest, IndexFileLongerThanTheTable_IsAccepted)
{
    // Extra bytes past the table are ignored rather than refused.
    fixture.WriteSkin(QStringLiteral("Long"), SkinFixtureOptions().IndexSize(200));
    EXPECT_TRUE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin(QStringLiteral("Long")));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(SkinLoaderTest, ShortIndex_IsRefusedThenTheDefaultSkinLoads)
{
    fixture.WriteSkin(QStringLiteral("Short"), SkinFixtureOptions().IndexSize(163));
    fixture.WriteSkin(SkinLoader::kDefaultSkin);
    SkinLoader loader(fixture.ProgramFolder(), &reporter);

    ASSERT_TRUE(loader.LoadSkinWithFallback(QStringLiteral("Short")));

    // Two messages in this order: the size complaint from the failed skin with the default-error
    // caption, then the fallback warning as a topmost box just before the default skin is tried.
    EXPECT_EQ(reporter.Texts(), QStringList({kIndexSizeMessage, FallbackMessage("Short")}));
    EXPECT_EQ(reporter.messages[0].caption, SkinCaption::DefaultError);
    EXPECT_EQ(reporter.messages[1].caption, SkinCaption::Error);
    EXPECT_EQ(reporter.messages[1].icon, SkinIcon::Warning);
    EXPECT_TRUE(reporter.messages[1].topmost);
    EXPECT_EQ(Skin::Folder(), fixture.SkinFolder(SkinLoader::kDefaultSkin));
}

TEST_F(SkinLoaderTest, ButtonHeightMustLieBetween20And200)
{
    const struct
    {
        int height;
        bool accepted;
    } cases[] = {{19, false}, {20, true}, {200, true}, {201, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // A fresh recorder for each case, so the expected list holds only that case's messages.
        RecordingSkinReporter recorder;
        // Each height gets its own skin name, such as H19, so the folders of earlier cases do not
        // collide.
        const QString name = QStringLiteral("H%1").arg(c.height);
        fixture.WriteSkin(name, SkinFixtureOptions().ButtonHeight(c.height));
        EXPECT_EQ(SkinLoader(fixture.ProgramFolder(), &recorder).LoadSkin(name), c.accepted);
        EXPECT_EQ(recorder.Texts(), c.accepted ? QStringList() : QStringList{kButtonSizeMessage});
    }
}

TEST_F(SkinLoaderTest, MissingPictureTheMainWindowDoesNotUse_IsStillRefused)
{
    fixture.WriteSkin(QStringLiteral("NoRadio"), SkinFixtureOptions().Without("radio_pushed"));
    SkinLoader loader(fixture.ProgramFolder(), &reporter);
    QStringList progress;
    loader.SetProgress([&](const QString& status) { progress << status; });

    // radio_pushed is not drawn by the main window, yet the loader still needs every picture in
    // its table.
    EXPECT_FALSE(loader.LoadSkin(QStringLiteral("NoRadio")));

    EXPECT_EQ(reporter.Texts(), QStringList{QStringLiteral("Unable to load radio_pushed.qls")});
    // The last status names the missing picture, so no later picture was announced after the
    // failure.
    EXPECT_EQ(progress.last(), QStringLiteral("Loading radio_pushed.qls"));
}

TEST_F(SkinLoaderTest, PictureThatIsNotABitmap_IsRefused)
{
    fixture.WriteSkin(QStringLiteral("Png"));
    const QString path = fixture.SkinFolder(QStringLiteral("Png")) + "/exit_normal.qls";
    // Replaces one picture with a valid PNG, so only the format differs, not whether the file
    // exists.
    ASSERT_TRUE(SkinFixture::Plain(8, 8, Qt::red).save(path, "PNG"));

    EXPECT_FALSE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin(QStringLiteral("Png")));
    EXPECT_EQ(reporter.Texts(), QStringList{QStringLiteral("Unable to load exit_normal.qls")});
}

TEST_F(SkinLoaderTest, PipesAndDevicesInASkin_AreRefusedWithoutWaitingOnThem)
{
    const struct
    {
        const char* skin;
        const char* file; // inside QLSkins/, a pipe nobody writes to
        QString says;
    } cases[] = {
        {"PipePicture", "PipePicture/help_pushed.qls", "Unable to load help_pushed.qls"},
        {"PipeIndex", "PipeIndex.QLS", "PipeIndex.QLS: it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        RecordingSkinReporter recorder;
        fixture.WriteSkin(QString::fromLatin1(c.skin));
        const QString path = fixture.ProgramFolder() + "QLSkins/" + QString::fromLatin1(c.file);
        ASSERT_TRUE(QFile::remove(path));
        // Replaces the file with a FIFO that no process opens for writing; opening it for reading
        // would block, so the test finishes only if the loader checks the file type first.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_FALSE(
            SkinLoader(fixture.ProgramFolder(), &recorder).LoadSkin(QString::fromLatin1(c.skin)));
        ASSERT_EQ(recorder.messages.size(), 1u);
        // Checked with endsWith because the text may carry a path before the reason.
        EXPECT_TRUE(recorder.messages[0].text.endsWith(c.says))
            << recorder.messages[0].text.toStdString();
    }
    // A picture of more pixels than any screen shows is not decoded (a one-bit bitmap of 26
    // million pixels takes only 3 MB of file).
    fixture.WriteSkin(QStringLiteral("Huge"));
    QImage mono(5200, 5100, QImage::Format_Mono);
    mono.fill(0);
    QFile huge(fixture.SkinFolder(QStringLiteral("Huge")) + "/about_normal.qls");
    ASSERT_TRUE(mono.save(huge.fileName(), "BMP"));
    QString why;
    // ReadPicture returns a null image on refusal and writes the reason into why, judged from the
    // stated size.
    EXPECT_TRUE(SkinFiles::ReadPicture(huge.fileName(), &why).isNull());
    EXPECT_EQ(why, QStringLiteral("it is 5200 by 5100 pixels, more than a skin picture may be"));
    EXPECT_FALSE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin(QStringLiteral("Huge")));
}

TEST_F(SkinLoaderTest, MissingIndexFile_FailsWithoutAMessage)
{
    // No None.QLS exists; a missing index is a quiet failure, unlike an index that exists but
    // cannot be opened.
    EXPECT_FALSE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin(QStringLiteral("None")));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(SkinLoaderTest, IndexThatCannotBeOpened_ReportsTheFileError)
{
    // A directory named like the index makes the file exist but fail to open, so the reported text
    // must name Odd.QLS.
    QDir().mkpath(fixture.ProgramFolder() + "QLSkins/Odd.QLS");

    EXPECT_FALSE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin(QStringLiteral("Odd")));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_TRUE(reporter.messages[0].text.contains("Odd.QLS"));
}

TEST_F(SkinLoaderTest, FailingSkinNamedLikeTheDefault_ShowsBothMessages)
{
    fixture.WriteSkin(SkinLoader::kDefaultSkin, SkinFixtureOptions().Without("exit_pushed"));
    SkinLoader loader(fixture.ProgramFolder(), &reporter);

    // The fallback retries that same default skin, so the missing-picture text appears on both
    // sides of the fallback warning; the fourth message is the fatal one, with the app-title
    // caption, an error icon and task-modal set.
    EXPECT_FALSE(loader.LoadSkinWithFallback(SkinLoader::kDefaultSkin));

    const QString missing = QStringLiteral("Unable to load exit_pushed.qls");
    const QStringList texts = reporter.Texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], missing);
    EXPECT_EQ(texts[1], FallbackMessage(SkinLoader::kDefaultSkin));
    EXPECT_EQ(texts[2], missing);
    EXPECT_TRUE(texts[3].startsWith("Quilla was unable to load its default skin."));
    EXPECT_EQ(reporter.messages[3].caption, SkinCaption::AppTitle);
    EXPECT_EQ(reporter.messages[3].icon, SkinIcon::Error);
    EXPECT_TRUE(reporter.messages[3].taskModal);
}

TEST_F(SkinLoaderTest, NoSkinsAtAll_ReportsFallbackThenFailure)
{
    // The failure sends the user to the maker's site, the same one the Tools page opens.
    quilla::platform::PlatformTestMode platform;
    // The last message must carry the WebSiteUrl setting written here.
    quilla::platform::SettingsStore::WriteSettingString(QStringLiteral("WebSiteUrl"),
                                                        QStringLiteral("https://skins.test/"));
    EXPECT_FALSE(SkinLoader(fixture.ProgramFolder(), &reporter)
                     .LoadSkinWithFallback(QStringLiteral("Gone")));
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].text, FallbackMessage("Gone"));
    EXPECT_TRUE(reporter.messages[1].text.contains(QStringLiteral("https://skins.test/")))
        << reporter.messages[1].text.toStdString();
}

TEST_F(SkinLoaderTest, SkinNames_ListsIndexFilesInNameOrder)
{
    fixture.WriteSkin(QStringLiteral("Quilla Windows"));
    fixture.WriteSkin(QStringLiteral("Night"));
    // A file that is not an index must not show up among the skin names.
    QFile stray(fixture.ProgramFolder() + "QLSkins/readme.txt");
    stray.open(QIODevice::WriteOnly);

    // Names come back without the index extension and sorted, so Night comes first whatever order
    // the skins were written in.
    EXPECT_EQ(SkinLoader::SkinNames(fixture.ProgramFolder()),
              QStringList({"Night", "Quilla Windows"}));
}
