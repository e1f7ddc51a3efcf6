/*
 * Checks small shell helpers by their output: the login-start desktop entry text, mood-face file
 * names and loading, the table from navigator item codes to actions, the breaking of long words in
 * message boxes, and the Qt version gate.
 */
#include "platform/MessageBox.h"
#include "shell/CQuillaApp.h"
#include "shell/MoodFaces.h"
#include "shell/NavigatorItems.h"
#include "shell/StartupShortcut.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(StartupShortcutEntry, ExecLineQuotesEveryCharacterTheFormatReserves)
{
    // In the real text, a quote, dollar sign or backtick gets two backslashes in front of it, a
    // backslash becomes four and a percent sign is doubled. Plain paths, spaces included, are only
    // put in quotes.
    const struct
    {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/quilla/quilla", "Exec=\"/opt/quilla/quilla\""},
        {"/home/ann/My Programs/quilla", "Exec=\"/home/ann/My Programs/quilla\""},
        {"/a\"b/$x/`c`/100%/q", "Exec=\"/a\\\\\"b/\\\\$x/\\\\`c\\\\`/100%%/q\""},
        {"/back\\slash/q", "Exec=\"/back\\\\\\\\slash/q\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString text =
            StartupShortcut::EntryText(QString::fromUtf8(c.path), "Quilla Suite v3.10");
        EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
        EXPECT_TRUE(text.contains(QLatin1String(c.exec) + '\n')) << text.toStdString();
        EXPECT_TRUE(text.contains("Comment=Quilla Suite v3.10\n"));
    }
    // A line break cannot be put into an entry: nothing is written for it.
    EXPECT_TRUE(StartupShortcut::EntryText("/a\nExec=/bin/evil", "x").isEmpty());
}

TEST(MoodFacesFiles, SevenFacesByMood_MissingOnesStayEmpty)
{
    QTemporaryDir folder;
    for (const int mood : {-3, 0, 3}) {
        QImage face(8, 8, QImage::Format_RGB32);
        face.fill(Qt::yellow);
        // Only moods -3, 0 and 3 get a face file, saved as BMP under the name FileName gives.
        // Loaded therefore counts 3, while -2 (no file) and 4 both give a null image, and Release
        // brings the count back to 0.
        ASSERT_TRUE(face.save(folder.filePath(MoodFaces::FileName(mood)), "BMP"));
    }
    EXPECT_EQ(MoodFaces::FileName(-3), "face-3.bmp");
    EXPECT_EQ(MoodFaces::FileName(2), "face2.bmp");
    MoodFaces faces;
    faces.Load(folder.path());
    EXPECT_EQ(faces.Loaded(), 3);
    EXPECT_FALSE(faces.Face(-3).isNull());
    EXPECT_TRUE(faces.Face(-2).isNull());
    EXPECT_TRUE(faces.Face(4).isNull());
    faces.Release();
    EXPECT_EQ(faces.Loaded(), 0);
}

TEST(NavigatorCodes, EveryItemCodeNamesItsAction)
{
    using A = NavigatorItems::Action;
    // One row per code: the expected action, page, tab and command number. Codes 'v', 'w', 'd' and
    // 0x7f map to None with all numbers zero.
    const struct
    {
        char code;
        A action;
        int page;
        int tab;
        int command;
    } cases[] = {
        {'e', A::ModuleButton, 1, 0, 0},
        {'f', A::DiaryTab, 1, 0, 0},
        {'i', A::DiaryTab, 1, 3, 0},
        {'j', A::ModuleButton, 2, 0, 0},
        {'k', A::ModuleButton, 3, 0, 0},
        {'l', A::ModuleButton, 4, 0, 0},
        {'m', A::ModuleButton, 5, 0, 0},
        {'n', A::NutritionTab, 5, 0, 0},
        {'r', A::NutritionTab, 5, 4, 0},
        {'s', A::Graph, 6, 0, 0},
        {'t', A::ModuleButton, 7, 0, 0},
        {'u', A::ToolsCommand, 7, 0, 2016},
        {'x', A::ToolsCommand, 7, 0, 2021},
        {'y', A::ToolsCommand, 7, 0, 2020},
        {'z', A::ToolsCommand, 7, 0, 2023},
        {'{', A::ToolsCommand, 7, 0, 2015},
        {'|', A::ToolsCommand, 7, 0, 2014},
        {'}', A::ToolsCommand, 7, 0, 2017},
        {'~', A::Options, 0, 0, 0},
        {'v', A::None, 0, 0, 0},
        {'w', A::None, 0, 0, 0},
        {'d', A::None, 0, 0, 0},
        {'\x7f', A::None, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const NavigatorItems::Item item = NavigatorItems::ForCode(QChar::fromLatin1(c.code));
        EXPECT_EQ(item.action, c.action);
        EXPECT_EQ(item.page, c.page);
        EXPECT_EQ(item.tab, c.tab);
        EXPECT_EQ(item.command, c.command);
    }
}

TEST(MessageBoxText, LongPathsWrapInsideTheBoxInsteadOfRunningOffIt)
{
    using quilla::platform::MessageBox;
    // A 280-character run with no spaces, which could not break without help.
    const QString path = "/home/ann/" + QString(280, QLatin1Char('x')) + "/Diary.qli";
    const QString text = "Unable to open " + path + ": File name too long";
    const QString shown = MessageBox::Wrappable(text);
    // Wrappable may only insert zero-width spaces (U+200B), so removing them must give back the
    // original text.
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), text) << "only invisible break points";
    int run = 0;
    for (const QChar c : shown) {
        // run counts characters since the last space or zero-width space, and it must never pass
        // 40.
        run = (c.isSpace() || c == QChar(0x200B)) ? 0 : run + 1;
        EXPECT_LE(run, 40);
    }
    // Text with no long words comes back unchanged.
    EXPECT_EQ(MessageBox::Wrappable("You must open or create a diary first!"),
              "You must open or create a diary first!");

    // The real box stays narrower than a small screen.
    const bool seam = MessageBox::SeamEnabled();
    // With the seam off, Warn shows a real modal box. The zero-delay timer fires inside that box's
    // event loop, records its width and closes it, which lets Warn return.
    MessageBox::SetSeamEnabled(false);
    int width = 0;
    QTimer::singleShot(0, [&width] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            width = box->width();
            box->close();
        }
    });
    MessageBox::Warn(nullptr, text);
    MessageBox::SetSeamEnabled(seam);
    EXPECT_GT(width, 0);
    // A width under 800 shows that the inserted break points kept the box narrow.
    EXPECT_LT(width, 800);
}

TEST(QtVersionCheck, RefusesOnlyQtOlderThanTheBuildsOwn)
{
    // The Qt version the build was compiled with, and any minor of that major, pass. The previous
    // major fails even with minor 99.
    const QVersionNumber built(QT_VERSION_MAJOR, QT_VERSION_MINOR);
    EXPECT_TRUE(CQuillaApp::QtVersionSufficient(built));
    EXPECT_TRUE(CQuillaApp::QtVersionSufficient(QVersionNumber(QT_VERSION_MAJOR, 99)));
    EXPECT_FALSE(CQuillaApp::QtVersionSufficient(QVersionNumber(QT_VERSION_MAJOR - 1, 99)));
    EXPECT_TRUE(CQuillaApp::OldQtMessage(QVersionNumber(5, 15)).contains("5.15"));
}
