/*
 * Checks that the platform bridge turns storage and skin reports into recorded message boxes and
 * routes colour buttons and folder dialogs through the platform seams, and that uninstalling sends
 * storage reports back to stderr. Each test holds a ShellScope for its whole body so the seams
 * record what would be shown. In the second test Install and Uninstall bracket the routed calls.
 */
#include "shell/PlatformBridge.h"

#include "controls/CColorButton.h"
#include "controls/CDirDialog.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "ShellScope.h"
#include "skin/SkinReporter.h"
#include "storage/StorageReporter.h"
#include "platform/AppIdentity.h"
#include "platform/ColourDialog.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quilla::platform;

TEST(PlatformBridge, StorageReports_BecomeTheProgramsMessageBoxes)
{
    ShellScope scope;
    MessageBoxStorageReporter reporter;
    // Three report kinds give three boxes: a file error becomes an "Unable to open" warning naming
    // the path, a notice a plain box with only OK, and a warning a task-modal box.
    reporter.Report({StorageReportKind::FileError, "Permission denied", "/home/ann/Travel.qlr"});
    reporter.Report({StorageReportKind::Notice, "next: current_index", ""});
    reporter.Report({StorageReportKind::Warning, "Wrong diary version!", ""});

    const auto& shown = MessageBox::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Unable to open /home/ann/Travel.qlr: Permission denied");
    EXPECT_EQ(shown[0].caption, AppIdentity::AppName());
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(shown[1].text, "next: current_index");
    EXPECT_EQ(shown[1].caption, AppIdentity::AppName());
    EXPECT_EQ(shown[1].icon, MessageIcon::None);
    EXPECT_EQ(shown[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(shown[2].caption, "Quilla Suite v3.10");
    EXPECT_EQ(shown[2].icon, MessageIcon::Warning);
    EXPECT_TRUE(shown[2].taskModal);
}

TEST(PlatformBridge, Installed_RoutesStorageSkinsColoursAndFoldersThroughThePlatform)
{
    ShellScope scope;
    PlatformBridge::Install();

    // Once installed, default storage reports and the current skin reporter both reach MessageBox;
    // the skin's AppTitle caption and Error icon become the program's caption and an error icon.
    StorageReporter::Default().Report({StorageReportKind::Notice, "from storage", ""});
    SkinMessage skin;
    skin.text = "from a skin";
    skin.caption = SkinCaption::AppTitle;
    skin.icon = SkinIcon::Error;
    SkinReporter::Current().Report(skin);
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "from storage");
    EXPECT_EQ(MessageBox::Shown()[1].caption, "Quilla Suite v3.10");
    EXPECT_EQ(MessageBox::Shown()[1].icon, MessageIcon::Error);

    // The queued colour answers the dialog opened by the button's click, so the button takes 10,
    // 20, 30 instead of red.
    ColourDialog::QueueChoice(QColor(10, 20, 30));
    CColorButton button;
    button.SetColour(Qt::red);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(ColourDialog::Requests().size(), 1u);
    EXPECT_EQ(button.Colour(), QColor(10, 20, 30));

    // The queued folder answers CDirDialog's request, which is recorded as a Folder-kind request
    // with the dialog's title.
    FileDialog::QueueChoice("/home/ann/Backups");
    CDirDialog folders("Choose the backup folder");
    ASSERT_TRUE(folders.DoModal());
    EXPECT_EQ(folders.Folder(), "/home/ann/Backups");
    ASSERT_EQ(FileDialog::Requests().size(), 1u);
    EXPECT_EQ(FileDialog::Requests()[0].kind, FileDialog::Kind::Folder);
    EXPECT_EQ(FileDialog::Requests()[0].request.title, "Choose the backup folder");

    // After uninstalling and clearing the recorder, a storage notice goes to stderr and no box is
    // recorded.
    PlatformBridge::Uninstall();
    MessageBox::ClearSeam();
    testing::internal::CaptureStderr();
    StorageReporter::Default().Report({StorageReportKind::Notice, "to stderr again", ""});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("to stderr again"), std::string::npos);
    EXPECT_TRUE(MessageBox::Shown().empty());
}
