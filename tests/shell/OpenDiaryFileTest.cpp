#include "MainWindowFixture.h"
#include "appstate/AppState.h"
#include "platform/FileDialog.h"
#include "platform/SettingsStore.h"

#include <QDir>

// A diary handed to the program by name ("quilla Travel.qli", a double-click on the file, or
// another copy of the program) opens as Open does with a chosen file, without a file dialog.

using namespace quilla::platform;

namespace {

using MainWindowOpenFile = MainWindowFixture;

} // namespace

TEST_F(MainWindowOpenFile, GivenDiary_AsksItsPasswordAndOpensItWithoutAFileDialog)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    AnswerPrompt("Secret");
    Window().OpenDiaryFile(IndexPath());

    EXPECT_TRUE(FileDialog::Requests().empty());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_EQ(Session().Path(), IndexPath());
    EXPECT_EQ(Session().ExtLoc(), ExtLoc());
    EXPECT_EQ(Window().CurrentPage(), 1);
    EXPECT_EQ(SettingsStore::ReadSettingString("DiaryFile"), IndexPath());
    EXPECT_EQ(SettingsStore::ReadSettingString("shortFile"), "Travel");
}

TEST_F(MainWindowOpenFile, MissingFile_IsReportedAndTheOpenDiaryStaysOpen)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    AnswerPrompt("Secret");
    Window().OpenDiaryFile(IndexPath());
    ASSERT_TRUE(Session().IsOpen());

    const QString missing = QDir(QFileInfo(IndexPath()).path()).filePath("Gone.qli");
    Window().OpenDiaryFile(missing);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains("Gone.qli")) << Messages()[0].toStdString();
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_EQ(Session().Path(), IndexPath());
    EXPECT_EQ(SettingsStore::ReadSettingString("DiaryFile"), IndexPath());
}
