/*
 * Sets up the main window tests on top of `DiaryTest`. `SetUp` points standard paths at Qt's test
 * folders, opens a `ShellScope`, sets the program folder with a one-line tips file, and sets a
 * help folder and a backup companion that does nothing. `TearDown` undoes this in reverse order:
 * filter, window, scope, globals, then the base. The helpers queue answers for the `ModalRunner`
 * and `FileDialog` seams, write remembered-diary settings and read back recorded message boxes, so
 * tests call them before the command that opens a dialog.
 */
#include "MainWindowFixture.h"

#include "controls/CCustomDialog.h"
#include "controls/CCustomHHCtrl.h"
#include "dialogkit/ModalRunner.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/MainShortcutFilter.h"
#include "shell/ModulePages.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "skin/SkinLoader.h"
#include "tools/AutoBackup.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>

using namespace quilla::platform;

MainWindowFixture::MainWindowFixture() = default;
MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::SetUp()
{
    DiaryTest::SetUp();
    // Autostart entries and documents go to Qt's test folders, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_scope = std::make_unique<ShellScope>();
    app::ProgramFolder = skins.ProgramFolder();
    // The name is appended with no separator, so `ProgramFolder()` must end with a slash.
    QFile tips(skins.ProgramFolder() + "TIPS.TXT");
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write("The only tip.\n");
    tips.close();
    // No tip of the day unless a test asks for it.
    SettingsStore::WriteSettingInt("TipsStartup", 1);
    CCustomHHCtrl::SetHelpFolder(QStringLiteral(QUILLA_HELP_SOURCE_DIR));
    // Closing a diary starts its automatic backup; here a program that does nothing, so that
    // no copy is made and no failure is reported at the next open.
    AutoBackup::SetCompanion(QStringLiteral("/bin/true"));
}

void MainWindowFixture::TearDown()
{
    // The filter holds a pointer to the window, so it is taken off `qApp` and destroyed before the
    // window.
    if (m_shortcuts != nullptr) {
        qApp->removeEventFilter(m_shortcuts.get());
    }
    m_shortcuts.reset();
    m_window.reset();
    // Checked only after the window is gone, so any prompt it opens while closing still counts.
    EXPECT_EQ(ModalRunner::PendingScripts(), 0) << "a window the test expected did not open";
    m_scope.reset();
    CCustomHHCtrl::SetHelpFolder(QString());
    AutoBackup::SetCompanion(QString());
    DiaryTest::TearDown();
}

// Each call writes and loads a skin with button height `h`, then replaces any earlier window. The
// returned reference is therefore valid only until the next call or `TearDown`.
CQuillaDlg& MainWindowFixture::MakeWindow(int h, bool show)
{
    skins.WriteSkin("Test", SkinFixtureOptions().ButtonHeight(h));
    EXPECT_TRUE(SkinLoader(skins.ProgramFolder()).LoadSkin("Test"));
    m_window = std::make_unique<CQuillaDlg>();
    if (show) {
        m_window->show();
    }
    return *m_window;
}

// An empty `otherIndexPath` uses the base fixture's diary. Otherwise the offset is the byte length
// minus 3, narrowed to 16 bits. Either way exactly one entry is added, with the given password,
// one question, a fixed time and the text "A day.".
void MainWindowFixture::AddSecuredEntry(const std::string& password, const QString& otherIndexPath)
{
    std::unique_ptr<CDiaryDatabase> db;
    if (otherIndexPath.isEmpty()) {
        db = Open();
    } else {
        const std::string path = otherIndexPath.toStdString();
        db = std::make_unique<CDiaryDatabase>(0, path, static_cast<std::uint16_t>(path.size() - 3),
                                              DiaryOptions{});
    }
    db->ClearEntry();
    db->entry.SetPassword(password);
    db->entry.SetQuestion(0, "Pet?", "Rex");
    db->entry.SetDateTime(1'700'000'000);
    db->SetEntryText(0, "A day.");
    ASSERT_TRUE(db->AddEntry());
}

void MainWindowFixture::RememberAsLastDiary()
{
    // These are the three settings that a successful open is expected to write.
    SettingsStore::WriteSettingString("DiaryFile", IndexPath());
    SettingsStore::WriteSettingInt("ExtLoc", ExtLoc());
    SettingsStore::WriteSettingString("shortFile", "Travel");
}

void MainWindowFixture::AnswerPrompt(const QString& password,
                                     std::function<void(CQuillaDlgSec&)> during)
{
    // The script fails the test if the dialog is not the password prompt. `during` runs before the
    // password is typed, so it sees the prompt as first shown.
    ModalRunner::QueueScript([password, during](QDialog& dialog) {
        auto* prompt = dynamic_cast<CQuillaDlgSec*>(&dialog);
        ASSERT_NE(prompt, nullptr)
            << "another window opened: " << dialog.windowTitle().toStdString();
        if (during) {
            during(*prompt);
        }
        prompt->Control<QLineEdit>(CQuillaDlgSec::kPasswordBox)->setText(password);
        prompt->Command(CCustomDialog::kIdOK);
    });
}

void MainWindowFixture::CancelPrompt()
{
    ModalRunner::QueueScript([](QDialog& dialog) {
        ASSERT_NE(dynamic_cast<CQuillaDlgSec*>(&dialog), nullptr);
        dynamic_cast<CCustomDialog&>(dialog).Command(CCustomDialog::kIdCancel);
    });
}

void MainWindowFixture::OpenThroughTheWindow(const QString& path)
{
    FileDialog::QueueChoice(path);
    m_window->OnCommand(CQuillaDlg::kIdOpen);
}

// `TearDown` takes this filter off the application again.
void MainWindowFixture::InstallShortcutKeys()
{
    m_shortcuts = std::make_unique<MainShortcutFilter>();
    m_shortcuts->SetMainWindow(m_window.get());
    qApp->installEventFilter(m_shortcuts.get());
}

// Collects the text of every box recorded since the seam was last cleared.
QStringList MainWindowFixture::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

bool MainWindowFixture::PageVisible(int n) const
{
    CCustomDialog* page = m_window->Pages().Page(n);
    // A page that does not exist counts as not visible.
    return page != nullptr && page->isVisible();
}

void MainWindowFixture::ProcessPosted()
{
    // Posted events are delivered first, then any others pending, so deferred updates such as the
    // title have run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
