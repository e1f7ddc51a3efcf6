#include "controls/CCustomButton.h"
#include "controls/CCustomTitleBar.h"
#include "tools/CQuillaDlgNewDiary.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/DiaryOpener.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "MainWindowFixture.h"
#include "dialogkit/ModalRunner.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace quilla::platform;

namespace {

class MainWindowDiary : public MainWindowFixture
{
protected:
    static QString Setting(const char* name)
    {
        return SettingsStore::ReadSettingString(QLatin1String(name));
    }
};

} // namespace

TEST_F(MainWindowDiary, OpenWithTheRightPassword_OpensShowsTheDiaryPageAndRemembersIt)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    QString nameShown;
    AnswerPrompt("Secret", [&nameShown](CQuillaDlgSec& prompt) {
        nameShown = prompt.ItemText(CQuillaDlgSec::kNameBox);
    });
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(nameShown, "Travel");

    ASSERT_EQ(FileDialog::Requests().size(), 1u);
    const FileDialogRequest& request = FileDialog::Requests()[0].request;
    EXPECT_EQ(request.title, "Open an existing diary file");
    EXPECT_EQ(request.filter, "Quilla Suite v3.x files (*.qli)|*.qli||");
    EXPECT_EQ(request.defaultExtension, "qli");
    EXPECT_TRUE(request.mustExist);

    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_TRUE(app::DiaryLoaded);
    EXPECT_FALSE(app::NewDiaryNeedsPassword);
    EXPECT_EQ(app::CurrentDiaryPath, IndexPath());
    EXPECT_EQ(app::CurrentDiaryExtLoc, ExtLoc());
    EXPECT_EQ(Window().CurrentPage(), 1);
    EXPECT_TRUE(PageVisible(1));
    EXPECT_EQ(Setting("DiaryFile"), IndexPath());
    EXPECT_EQ(SettingsStore::ReadSettingInt("ExtLoc"), ExtLoc());
    EXPECT_EQ(Setting("shortFile"), "Travel");
    EXPECT_TRUE(app::FirstPromptClosed);
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
}

TEST_F(MainWindowDiary, WrongPasswordOrCancel_DeselectsTheDiary)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    struct Case
    {
        const char* name;
        std::function<void()> prompt;
        QStringList messages;
    };
    const Case cases[] = {
        {"letter case differs",
         [] { AnswerPrompt("secret"); },
         {DiaryOpener::WrongPasswordMessage()}},
        {"cancel", [] { CancelPrompt(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::ClearSeam();
        c.prompt();
        OpenThroughTheWindow(IndexPath());
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(app::CurrentDiaryPath.isEmpty());
        EXPECT_FALSE(app::DiaryLoaded);
        EXPECT_EQ(Window().CurrentPage(), 0);
        EXPECT_TRUE(Setting("DiaryFile").isEmpty());
        ProcessPosted();
        EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10");
    }
    ASSERT_EQ(MessageBox::Shown().size(), 0u);
    AnswerPrompt("wrong");
    OpenThroughTheWindow(IndexPath());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].caption, "Quilla Suite v3.10");
    EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(MessageBox::Shown()[0].taskModal);

    // A cancelled file dialog changes nothing.
    MessageBox::ClearSeam();
    FileDialog::QueueCancel();
    Window().OnCommand(CQuillaDlg::kIdOpen);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MainWindowDiary, FirstEntryUnreadable_TheDiaryIsNeverOpenedNorTakenForAnEmptyOne)
{
    AddSecuredEntry("Secret");
    // An index that ends inside its first record.
    WriteBytes(indexPath, ReadBytes(indexPath).substr(0, 100));
    MakeWindow();
    OpenThroughTheWindow(IndexPath());

    EXPECT_TRUE(ModalRunner::Ran().isEmpty()) << "no password prompt";
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().back(), FirstEntryProbe::UnreadableMessage());
    EXPECT_TRUE(app::CurrentDiaryPath.isEmpty());
    EXPECT_FALSE(app::DiaryLoaded);
    EXPECT_FALSE(app::NewDiaryNeedsPassword);
    EXPECT_EQ(ReadBytes(indexPath).size(), 100u) << "nothing was changed";
}

TEST_F(MainWindowDiary, Create_SelectsTheNewDiaryWithoutPasswordAndRemembersIt)
{
    MakeWindow();
    const QString folder = QString::fromStdString(this->folder);
    ModalRunner::QueueScript([folder](QDialog& dialog) {
        auto* create = dynamic_cast<CQuillaDlgNewDiary*>(&dialog);
        ASSERT_NE(create, nullptr);
        create->SetFolder(folder);
        create->SetItemText(CQuillaDlgNewDiary::kNameEdit, "Walks");
        create->Command(CCustomDialog::kIdOK);
    });
    Window().OnCommand(CQuillaDlg::kIdCreate);

    const QString path = folder + "/Walks.qli";
    EXPECT_EQ(ModalRunner::Ran(), QStringList{"Create a new diary"});
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/Walks/Walks.qlc"));
    EXPECT_EQ(app::CurrentDiaryPath, path);
    EXPECT_EQ(app::CurrentDiaryExtLoc, path.toUtf8().size() - 3);
    EXPECT_TRUE(app::NewDiaryNeedsPassword);
    EXPECT_FALSE(app::DiaryLoaded);
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_EQ(Setting("DiaryFile"), path);
    EXPECT_EQ(Setting("shortFile"), "Walks");
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Walks");
}

TEST_F(MainWindowDiary, ShortcutKeys_DoNothingBeforeTheFirstPromptClosedAndWhileOneIsOpen)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    InstallShortcutKeys();
    // A diary without entries: its pages show without a prompt, but no prompt closed yet.
    const QString empty = QString::fromStdString(folder) + "/Empty.qli";
    OpenThroughTheWindow(empty);
    ASSERT_TRUE(app::NewDiaryNeedsPassword);
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F8}) {
        QTest::keyClick(&Window(), key);
    }
    EXPECT_EQ(Window().CurrentPage(), 0);

    int pageWhilePromptOpen = -1;
    AnswerPrompt("Secret", [this, &pageWhilePromptOpen](CQuillaDlgSec& prompt) {
        QTest::keyClick(&prompt, Qt::Key_F3);
        QTest::keyClick(&Window(), Qt::Key_F4);
        pageWhilePromptOpen = Window().CurrentPage();
    });
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(pageWhilePromptOpen, 0);
    ASSERT_TRUE(app::DiaryLoaded);
    EXPECT_EQ(Window().CurrentPage(), 1);

    // Once the prompt closed, the keys work.
    EXPECT_TRUE(app::MainShortcutsEnabled);
    QTest::keyClick(&Window(), Qt::Key_F3);
    EXPECT_EQ(Window().CurrentPage(), 2);
}

TEST_F(MainWindowDiary, LastDiaryOpensAtStartWithItsPasswordOverTheShownWindow)
{
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    SettingsStore::WriteSettingInt("OpenLastDiary", 1);
    SettingsStore::WriteSettingInt("FirstShow", 4);
    bool visibleDuringPrompt = false;
    bool pageHiddenDuringPrompt = false;
    AnswerPrompt("Secret", [this, &visibleDuringPrompt, &pageHiddenDuringPrompt](CQuillaDlgSec&) {
        visibleDuringPrompt = Window().isVisible();
        pageHiddenDuringPrompt = !PageVisible(4);
    });
    MakeWindow();

    EXPECT_TRUE(visibleDuringPrompt);
    EXPECT_TRUE(pageHiddenDuringPrompt);
    EXPECT_TRUE(app::DiaryLoaded);
    EXPECT_EQ(Window().CurrentPage(), 4);
    EXPECT_TRUE(PageVisible(4));
    EXPECT_FALSE(Window().Start().startHidden);
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
}

TEST_F(MainWindowDiary, LastDiaryWithWrongPasswordAtStart_ShowsPageZeroWithoutDiary)
{
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    SettingsStore::WriteSettingInt("OpenLastDiary", 1);
    SettingsStore::WriteSettingInt("FirstShow", 4);
    AnswerPrompt("guess");
    MakeWindow();
    EXPECT_EQ(Messages(), QStringList{DiaryOpener::WrongPasswordMessage()});
    EXPECT_FALSE(app::DiaryLoaded);
    EXPECT_TRUE(app::CurrentDiaryPath.isEmpty());
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(MainWindowDiary, RememberedDiaryNotToBeReopened_ShowsNothingOfItEvenAfterARestore)
{
    // "OpenLastDiary" is off but "DiaryFile" still names the diary.
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    MakeWindow();
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    EXPECT_FALSE(app::DiaryLoaded);
    EXPECT_FALSE(app::NewDiaryNeedsPassword);

    QTest::mouseClick(Window().Button(CQuillaDlg::kIdContacts), Qt::LeftButton);
    EXPECT_EQ(Window().CurrentPage(), 0);
    Window().showMinimized();
    Window().showNormal();
    EXPECT_FALSE(app::DiaryLoaded) << "a restore never opens a diary without its password";
    QTest::mouseClick(Window().Button(CQuillaDlg::kIdContacts), Qt::LeftButton);
    EXPECT_EQ(Window().CurrentPage(), 0);
}
