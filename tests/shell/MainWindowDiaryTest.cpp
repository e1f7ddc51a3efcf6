/*
 * Drives the real main window through the seams that `MainWindowFixture` provides. File dialog
 * choices and modal prompt scripts are queued before the command that needs them, and the scripts
 * run in queue order when the window opens its dialogs. Message boxes are recorded instead of
 * shown. Each test checks that the window agrees with itself: the session state, the stored
 * settings, the current page, the visible page, and the title strip. The title is checked only
 * after `ProcessPosted` has delivered posted events.
 */
#include "MainWindowFixture.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomTitleBar.h"
#include "dialogkit/ModalRunner.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/DiaryOpener.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/FirstEntryProbe.h"
#include "tools/CQuillaDlgNewDiary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace quilla::platform;

namespace {

class MainWindowDiary : public MainWindowFixture
{
protected:
    // Reads a stored string setting, the same store the window writes to when it remembers a
    // diary.
    static QString Setting(const char* name)
    {
        return SettingsStore::ReadSettingString(QLatin1String(name));
    }
};

} // namespace

// Right password: the diary opens on page 1. The file dialog request, the session, the remembered
// settings and the title all name "Travel".
TEST_F(MainWindowDiary, OpenWithTheRightPassword_OpensShowsTheDiaryPageAndRemembersIt)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    QString nameShown;
    // Records the name the prompt shows before the password is typed.
    AnswerPrompt("Secret", [&nameShown](CQuillaDlgSec& prompt) {
        nameShown = prompt.ItemText(CQuillaDlgSec::kNameBox);
    });
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(nameShown, "Travel");

    // One Open gives exactly one file dialog request with these fixed title, filter and extension
    // values.
    ASSERT_EQ(FileDialog::Requests().size(), 1u);
    const FileDialogRequest& request = FileDialog::Requests()[0].request;
    EXPECT_EQ(request.title, "Open an existing diary file");
    EXPECT_EQ(request.filter, "Quilla Suite v3.x files (*.qli)|*.qli||");
    EXPECT_EQ(request.defaultExtension, "qli");
    EXPECT_TRUE(request.mustExist);

    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_FALSE(Session().NeedsPassword());
    EXPECT_EQ(Session().Path(), IndexPath());
    EXPECT_EQ(Session().ExtLoc(), ExtLoc());
    EXPECT_EQ(Window().CurrentPage(), 1);
    EXPECT_TRUE(PageVisible(1));
    EXPECT_EQ(Setting("DiaryFile"), IndexPath());
    EXPECT_EQ(SettingsStore::ReadSettingInt("ExtLoc"), ExtLoc());
    EXPECT_EQ(Setting("shortFile"), "Travel");
    EXPECT_TRUE(Session().FirstPromptClosed());
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
}

// A wrong password followed by cancel, or a plain cancel, leaves no diary selected, page 0, no
// remembered file and the bare title.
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
    // The first case shows that the password check respects letter case. Only that case yields a
    // message.
    const Case cases[] = {
        {"letter case differs, then cancel",
         [] {
             AnswerPrompt("secret");
             CancelPrompt();
         },
         {DiaryOpener::WrongPasswordMessage()}},
        {"cancel", [] { CancelPrompt(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded boxes so each case sees only its own messages.
        MessageBox::ClearSeam();
        c.prompt();
        OpenThroughTheWindow(IndexPath());
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_FALSE(Session().IsSelected());
        EXPECT_FALSE(Session().IsOpen());
        EXPECT_EQ(Window().CurrentPage(), 0);
        EXPECT_TRUE(Setting("DiaryFile").isEmpty());
        ProcessPosted();
        EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10");
    }
    // The loop ended with the plain cancel case, which showed nothing, so the recorder is empty
    // before the wrong password is tried once more to inspect its box.
    ASSERT_EQ(MessageBox::Shown().size(), 0u);
    AnswerPrompt("wrong");
    CancelPrompt();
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

// A truncated index is rejected as no diary before any prompt. The final size check shows the file
// was not written back.
TEST_F(MainWindowDiary, FirstEntryUnreadable_TheDiaryIsNeverOpenedNorTakenForAnEmptyOne)
{
    AddSecuredEntry("Secret");
    // An index that ends inside its first record.
    WriteBytes(indexPath, ReadBytes(indexPath).substr(0, 100));
    MakeWindow();
    OpenThroughTheWindow(IndexPath());

    EXPECT_TRUE(ModalRunner::Ran().isEmpty()) << "no password prompt";
    EXPECT_EQ(Messages(), QStringList{DiaryOpener::NotADiaryMessage(IndexPath())});
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_FALSE(Session().NeedsPassword());
    EXPECT_EQ(ReadBytes(indexPath).size(), 100u) << "nothing was changed";
}

// Creating a diary selects it with no password asked and no page opened. It stays unopened until
// its password is known, and the title marks it as new.
TEST_F(MainWindowDiary, Create_SelectsTheNewDiaryWithoutPasswordAndRemembersIt)
{
    MakeWindow();
    const QString folder = QString::fromStdString(this->folder);
    // The create dialog is filled from the script: folder, name "Walks", then OK.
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
    EXPECT_EQ(Session().Path(), path);
    // The stored offset points at the extension, for example "/f/Walks.qli" has 12 bytes, so it is
    // 9, where "qli" begins.
    EXPECT_EQ(Session().ExtLoc(), path.toUtf8().size() - 3);
    EXPECT_TRUE(Session().NeedsPassword());
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_EQ(Setting("DiaryFile"), path);
    EXPECT_EQ(Setting("shortFile"), "Walks");
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Walks (new diary created)");
    // Until another diary is chosen.
    AddSecuredEntry("Secret");
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
}

// The main window's keys stay off during start-up's password prompt and during any later prompt.
// They are on whenever no prompt is open.
TEST_F(MainWindowDiary, ShortcutKeys_WorkOnceStartUpEndedAndNeverWhileAPromptIsOpen)
{
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    SettingsStore::WriteSettingInt("OpenLastDiary", 1);
    // During start-up's prompt the keys do nothing.
    bool keysOnDuringStartPrompt = true;
    AnswerPrompt("Secret", [&keysOnDuringStartPrompt](CQuillaDlgSec&) {
        keysOnDuringStartPrompt = app::MainShortcutsEnabled;
    });
    MakeWindow();
    InstallShortcutKeys();
    EXPECT_FALSE(keysOnDuringStartPrompt);
    ASSERT_TRUE(Session().IsOpen());
    QTest::keyClick(&Window(), Qt::Key_F3);
    EXPECT_EQ(Window().CurrentPage(), 2);

    // A new diary has no entries, so no prompt: the keys work all the same.
    const QString empty = QString::fromStdString(folder) + "/Empty.qli";
    // Creates a zero-byte file. The temporary closes it at the end of the statement, before the
    // Open below reads it.
    QFile(empty).open(QIODevice::WriteOnly);
    OpenThroughTheWindow(empty);
    ASSERT_TRUE(Session().NeedsPassword());
    QTest::keyClick(&Window(), Qt::Key_F5);
    EXPECT_EQ(Window().CurrentPage(), 4);
    QTest::keyClick(&Window(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(app::NavigatorOpen);
    // A second Ctrl+F2 is sent before the next step, which is not checked here.
    QTest::keyClick(&Window(), Qt::Key_F2, Qt::ControlModifier);

    // While a prompt is open they do nothing; once it closed they work.
    int pageWhilePromptOpen = -1;
    // Keys sent to the prompt and to the window while the prompt is open must leave page 4 in
    // place.
    AnswerPrompt("Secret", [this, &pageWhilePromptOpen](CQuillaDlgSec& prompt) {
        QTest::keyClick(&prompt, Qt::Key_F3);
        QTest::keyClick(&Window(), Qt::Key_F4);
        pageWhilePromptOpen = Window().CurrentPage();
    });
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(pageWhilePromptOpen, 4);
    ASSERT_TRUE(Session().IsOpen());
    EXPECT_TRUE(app::MainShortcutsEnabled);
    QTest::keyClick(&Window(), Qt::Key_F3);
    EXPECT_EQ(Window().CurrentPage(), 2);
}

// With no diary remembered there is no prompt at start, so the keys work immediately. A module key
// without a diary only tells that none is chosen.
TEST_F(MainWindowDiary, FreshStartWithoutAnyPrompt_TheKeysWorkAtOnce)
{
    MakeWindow();
    InstallShortcutKeys();
    EXPECT_TRUE(app::MainShortcutsEnabled);
    QTest::keyClick(&Window(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(app::CalculatorOpen);
    MessageBox::ClearSeam();
    QTest::keyClick(&Window(), Qt::Key_F6);
    EXPECT_EQ(Messages(), QStringList{CQuillaDlg::NoDiaryMessage()});
}

// Start-up opens the remembered diary. Its prompt appears over the already visible window, and the
// "FirstShow" page is shown only after the password is right.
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
    EXPECT_TRUE(Session().IsOpen());
    EXPECT_EQ(Window().CurrentPage(), 4);
    EXPECT_TRUE(PageVisible(4));
    EXPECT_FALSE(Window().Start().startHidden);
    ProcessPosted();
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
}

// A failed start-up password leaves the window visible on page 0, not on the "FirstShow" page.
TEST_F(MainWindowDiary, LastDiaryWithWrongPasswordAtStart_ShowsPageZeroWithoutDiary)
{
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    SettingsStore::WriteSettingInt("OpenLastDiary", 1);
    SettingsStore::WriteSettingInt("FirstShow", 4);
    AnswerPrompt("guess");
    CancelPrompt();
    MakeWindow();
    EXPECT_EQ(Messages(), QStringList{DiaryOpener::WrongPasswordMessage()});
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(MainWindowDiary, RememberedDiaryNotToBeReopened_IsForgottenAtStartSoTheButtonsSaySo)
{
    // "OpenLastDiary" is off but "DiaryFile" still names the diary: the start's first size
    // change forgets it, so no diary is selected (before, it stayed selected without its
    // password, and every module button and key did nothing at all).
    AddSecuredEntry("Secret");
    RememberAsLastDiary();
    MakeWindow();
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_TRUE(Setting("DiaryFile").isEmpty());

    // A module button with no diary only gives the no-diary message and stays on page 0.
    QTest::mouseClick(Window().Button(CQuillaDlg::kIdContacts), Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{CQuillaDlg::NoDiaryMessage()});
    EXPECT_EQ(Window().CurrentPage(), 0);
    // Minimize and restore go through the size handling again, which must still not open a diary.
    Window().showMinimized();
    Window().showNormal();
    ProcessPosted();
    EXPECT_FALSE(Session().IsOpen()) << "a restore never opens a diary without its password";
    EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10") << "no diary is named";
    MessageBox::ClearSeam();
    QTest::mouseClick(Window().Button(CQuillaDlg::kIdContacts), Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{CQuillaDlg::NoDiaryMessage()});

    // The file dialog still starts in its folder.
    FileDialog::QueueCancel();
    Window().OnCommand(CQuillaDlg::kIdOpen);
    ASSERT_FALSE(FileDialog::Requests().empty());
    EXPECT_EQ(FileDialog::Requests().back().request.initialFolder, QString::fromStdString(folder));
}

// A second diary whose prompt fails never disturbs the open one. The session, the settings, page 4
// and the title still name "Travel".
TEST_F(MainWindowDiary, SecondDiaryNotOpened_TheOpenOneStaysOpenAndTheSettingsAgree)
{
    AddSecuredEntry("Secret");
    const QString other = QString::fromStdString(folder) + "/Garden.qli";
    AddSecuredEntry("Rosebud", other);
    MakeWindow();
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    ASSERT_TRUE(Session().IsOpen());
    // Contacts takes the window to page 4, which each case below expects to keep.
    QTest::mouseClick(Window().Button(CQuillaDlg::kIdContacts), Qt::LeftButton);

    struct Case
    {
        const char* name;
        std::function<void()> prompt;
    };
    const Case cases[] = {
        {"cancelled", [] { CancelPrompt(); }},
        {"wrong, then cancelled",
         [] {
             AnswerPrompt("rosebud");
             CancelPrompt();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prompt();
        OpenThroughTheWindow(other);
        EXPECT_TRUE(Session().IsOpen());
        EXPECT_EQ(Session().Path(), IndexPath());
        EXPECT_EQ(Session().ExtLoc(), ExtLoc());
        EXPECT_EQ(Setting("DiaryFile"), IndexPath());
        EXPECT_EQ(Setting("shortFile"), "Travel");
        EXPECT_EQ(Window().CurrentPage(), 4);
        EXPECT_TRUE(PageVisible(4));
        ProcessPosted();
        EXPECT_EQ(Window().TitleStrip()->text(), "Quilla Suite v3.10 - Travel");
    }

    // Once its password is right, the second one replaces the first.
    AnswerPrompt("Rosebud");
    OpenThroughTheWindow(other);
    EXPECT_EQ(Session().Path(), other);
    EXPECT_EQ(Setting("DiaryFile"), other);
    EXPECT_EQ(Setting("shortFile"), "Garden");
}

// Each wrong password shows the prompt again for the same diary without a new file dialog. Two
// wrong answers give two messages, and the third, right answer opens it.
TEST_F(MainWindowDiary, WrongPassword_OffersThePromptAgainForTheSameDiary)
{
    AddSecuredEntry("Secret");
    MakeWindow();
    QStringList namesShown;
    const auto noteName = [&namesShown](CQuillaDlgSec& prompt) {
        namesShown << prompt.ItemText(CQuillaDlgSec::kNameBox);
    };
    AnswerPrompt("secret", noteName);
    AnswerPrompt("Secret!", noteName);
    AnswerPrompt("Secret", noteName);
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(namesShown, QStringList({"Travel", "Travel", "Travel"}));
    EXPECT_EQ(Messages(), QStringList(2, DiaryOpener::WrongPasswordMessage()));
    EXPECT_EQ(FileDialog::Requests().size(), 1u) << "no second trip through Open";
    EXPECT_TRUE(Session().IsOpen());

    // The next Open starts in the folder of the last diary.
    FileDialog::QueueCancel();
    Window().OnCommand(CQuillaDlg::kIdOpen);
    ASSERT_EQ(FileDialog::Requests().size(), 2u);
    EXPECT_EQ(FileDialog::Requests()[1].request.initialFolder, QString::fromStdString(folder));
}

// A first record whose password is damaged refuses the right password: that is told as the
// damage it is, in quillactl check's words, not as a wrong password, and the prompt is not
// offered again.
TEST_F(MainWindowDiary, DamagedFirstRecord_IsToldAsDamagedNotAsAWrongPassword)
{
    AddEntry(1'700'000'000, "Secret", "{\\rtf1\\ansi A day.\\par}");
    std::string index = ReadBytes(indexPath);
    // Alters one byte of the first record. The expected message below treats this as damage to the
    // stored password.
    index[5] = static_cast<char>(index[5] ^ 0x21);
    WriteBytes(indexPath, index);
    // A snapshot of the folder taken before opening proves afterwards that no file changed.
    const auto files = Snapshot(folder);
    MakeWindow();
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());

    EXPECT_EQ(Messages(), QStringList{FirstEntryProbe::DamagedMessage(QStringLiteral(
                              "entry 1 (Travel/Travel.qld, offset 0): main text does not read "
                              "with the password stored in its entry (that password is "
                              "damaged)"))});
    // The prompt ran exactly once, even though the right password was given.
    EXPECT_EQ(ModalRunner::Ran().size(), 1) << "the prompt is not offered again";
    EXPECT_FALSE(Session().IsOpen());
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_EQ(Snapshot(folder), files);
}

// A file of deterministic noise is refused with one message, without a prompt, and is left byte
// for byte as written.
TEST_F(MainWindowDiary, FileThatIsNoDiary_OneMessageSaysSoAndNothingChanges)
{
    const QString noise = QString::fromStdString(folder) + "/Noise.qli";
    std::string bytes(4096, '\0');
    // A linear congruential step seeded with 12345 gives the same 4096 bytes on every run. Each
    // byte is the top 8 bits of the state, for example the first state is 3554416254, which gives
    // 211.
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    WriteBytes(noise.toStdString(), bytes);
    MakeWindow();
    OpenThroughTheWindow(noise);

    EXPECT_EQ(Messages(), QStringList{DiaryOpener::NotADiaryMessage(noise)});
    EXPECT_TRUE(ModalRunner::Ran().isEmpty()) << "no password prompt";
    EXPECT_FALSE(Session().IsSelected());
    EXPECT_EQ(ReadBytes(noise.toStdString()), bytes);
}

#include "tools/AutoBackup.h"
#include "tools/BackupPlaces.h"

// The note of an automatic backup that failed at the last closing is told when the diary
// opens again, also when it is the diary remembered from the last run.
TEST_F(MainWindowDiary, LastDiaryAtStart_TellsOfTheAutomaticBackupThatFailedAtClosing)
{
    // Records a failed automatic backup for this diary, as closing would, in the "auto-failed"
    // folder of its backup shelf.
    AddSecuredEntry("Secret");
    quilla::backup::DiarySet diary;
    std::string error;
    ASSERT_TRUE(quilla::backup::DiarySet::Describe(indexPath, diary, error)) << error;
    const auto shelf = BackupPlaces::ShelfOf(diary);
    AutoBackup::NoteFailure(QString::fromStdString(indexPath),
                            QString::fromStdString(shelf.Folder() + "/auto-failed"),
                            QStringLiteral("the program could not be started"));
    RememberAsLastDiary();
    SettingsStore::WriteSettingInt("OpenLastDiary", 1);
    bool toldBeforePassword = false;
    // The prompt script checks that the note has not been shown yet when the password is asked.
    AnswerPrompt("Secret", [&toldBeforePassword](CQuillaDlgSec&) {
        toldBeforePassword = !Messages().filter("automatic backup").isEmpty();
    });
    MakeWindow();

    ASSERT_TRUE(Session().IsOpen());
    EXPECT_FALSE(toldBeforePassword);
    // After the diary opens, the note appears exactly once.
    EXPECT_EQ(Messages().filter("automatic backup of the diary Travel could not be made").size(),
              1);
}
