/*
 * Checks how the main window's eight module pages are laid out and switched: by the module
 * buttons, the function keys and the navigator's registered message, and what page 0's help shows
 * after a module is left. Most tests first open a diary whose index is empty, so the module
 * buttons switch pages without a password prompt. The fixture's seams record message boxes, modal
 * runs, opened addresses and launched programs instead of showing them, and each check reads those
 * records after the action under test.
 */
#include "MainWindowFixture.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomHHCtrl.h"
#include "dialogkit/ModalRunner.h"
#include "platform/AddressOpener.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLauncher.h"
#include "shell/CModulePlaceholderPage.h"
#include "shell/ModulePages.h"
#include "shell/dialogs/CQuillaDlgFirst.h"
#include "shell/dialogs/CQuillaDlgTools.h"
#include "shell/dialogs/HelpViewer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace quilla::platform;

namespace {

// Adds two helpers shared by the tests below: opening a diary whose index is empty, and clicking a
// main-window button by its id.
class MainWindowPages : public MainWindowFixture
{
protected:
    // The diary has no entries: it is selected without a password.
    void OpenDiaryWithoutEntries()
    {
        // Truncating the index file to zero bytes gives a diary with no entries; the QFile
        // temporary is destroyed, and so closed, at the end of this statement, before the window
        // reads the file.
        QFile(IndexPath()).open(QIODevice::WriteOnly); // an empty index, as Create leaves it
        MakeWindow();
        OpenThroughTheWindow(IndexPath());
        // A diary without entries is expected to be selected but still needing a password and not
        // open; page 0 then shows the first-time help rather than a module's help.
        ASSERT_TRUE(Session().NeedsPassword());
        ASSERT_FALSE(Session().IsOpen());
    }
    // A real left mouse click on the button's widget, so the button's own click handling runs
    // rather than a direct command call.
    void Press(int id) { QTest::mouseClick(Window().Button(id), Qt::LeftButton); }
};

} // namespace

TEST_F(MainWindowPages, EightPagesCoverTheModuleAreaAndOnlyOneShows)
{
    // Two values of h check that the page area follows it: for h = 20 each page's top is 70, and
    // for h = 200 it is 250, while left, width and height stay 90, 600 and 471.
    for (const int h : {20, 200}) {
        SCOPED_TRACE(h);
        CQuillaDlg& window = MakeWindow(h);
        for (int n = 0; n < ModulePages::kCount; ++n) {
            CCustomDialog* page = window.Pages().Page(n);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->parentWidget(), &window);
            EXPECT_EQ(page->geometry(), QRect(90, h + 50, 600, 471));
            // Only page 0 may be visible right after the window is made and shown.
            EXPECT_EQ(page->isVisible(), n == 0) << n;
        }
        EXPECT_NE(window.Pages().FirstTimePage(), nullptr);
        EXPECT_NE(window.Pages().ToolsPage(), nullptr);
        // Slot 1 is expected to hold a placeholder page named Diary, with a frame and the
        // whole-window background kind.
        const auto* diary = dynamic_cast<CModulePlaceholderPage*>(window.Pages().Page(1));
        ASSERT_NE(diary, nullptr);
        EXPECT_EQ(diary->ModuleName(), "Diary");
        EXPECT_TRUE(diary->HasFrame());
        EXPECT_EQ(diary->Background().Kind(), SkinBackground::kBackAll);
    }
}

// With no diary selected, every module button, Tools included, must raise exactly one task-modal
// warning and leave page 0 showing.
TEST_F(MainWindowPages, WithoutDiary_EveryModuleButtonWarnsAndPageZeroStays)
{
    MakeWindow();
    for (const int id : {CQuillaDlg::kIdDiary, CQuillaDlg::kIdReminders, CQuillaDlg::kIdPlanner,
                         CQuillaDlg::kIdContacts, CQuillaDlg::kIdCookbook, CQuillaDlg::kIdGraph,
                         CQuillaDlg::kIdTools}) {
        SCOPED_TRACE(id);
        // Cleared for each button, so the size check counts only the box this press raised.
        MessageBox::ClearSeam();
        Press(id);
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_EQ(MessageBox::Shown()[0].text, "You must open or create a diary first!");
        EXPECT_EQ(MessageBox::Shown()[0].caption, "Quilla Suite v3.10");
        EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(MessageBox::Shown()[0].taskModal);
        EXPECT_EQ(Window().CurrentPage(), 0);
        EXPECT_TRUE(PageVisible(0));
    }
}

TEST_F(MainWindowPages, DiaryWithoutEntries_ShowsEveryPageWithoutAPassword)
{
    OpenDiaryWithoutEntries();
    // An empty ModalRunner record shows that no password dialog ran while the empty diary was
    // opened.
    EXPECT_TRUE(ModalRunner::Ran().isEmpty()) << "no password was asked";
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Window().CurrentPage(), 0);

    // Each module button id paired with the page it should show, from Diary on page 1 to Tools on
    // page 7.
    const std::pair<int, int> buttons[] = {
        {CQuillaDlg::kIdDiary, 1},    {CQuillaDlg::kIdReminders, 2}, {CQuillaDlg::kIdPlanner, 3},
        {CQuillaDlg::kIdContacts, 4}, {CQuillaDlg::kIdCookbook, 5},  {CQuillaDlg::kIdGraph, 6},
        {CQuillaDlg::kIdTools, 7}};
    for (const auto& [id, page] : buttons) {
        SCOPED_TRACE(page);
        Press(id);
        EXPECT_EQ(Window().CurrentPage(), page);
        // After each press exactly one page, the one just chosen, must be visible.
        for (int n = 0; n < ModulePages::kCount; ++n) {
            EXPECT_EQ(PageVisible(n), n == page) << n;
        }
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MainWindowPages, ModuleButtonPressedTwice_ReturnsToTheHelpOfTheModuleJustLeft)
{
    OpenDiaryWithoutEntries();
    Press(CQuillaDlg::kIdReminders);
    EXPECT_EQ(Window().CurrentPage(), 2);
    // Another module button switches directly.
    Press(CQuillaDlg::kIdPlanner);
    EXPECT_EQ(Window().CurrentPage(), 3);

    // Planner is already the current page, so this second press goes back to page 0 instead of
    // showing page 3 again.
    Press(CQuillaDlg::kIdPlanner);
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_TRUE(PageVisible(0));
    EXPECT_FALSE(PageVisible(3));

    // Page 0 was told the page shown before it (its help shows for an open diary only; this
    // one has no password yet, so the first-time help shows).
    CQuillaDlgFirst* first = Window().Pages().FirstTimePage();
    EXPECT_EQ(first->LastPage(), 0);
    ASSERT_NE(first->HelpView(), nullptr);
    EXPECT_EQ(first->HelpView()->source().fileName(), "hlpFirstTime.html");

    // Graph toggles the same way.
    Press(CQuillaDlg::kIdGraph);
    EXPECT_EQ(Window().CurrentPage(), 6);
    Press(CQuillaDlg::kIdGraph);
    EXPECT_EQ(Window().CurrentPage(), 0);
}

TEST_F(MainWindowPages, OpenDiary_PageZeroShowsTheHelpOfTheModuleJustLeft)
{
    AddSecuredEntry("secret");
    MakeWindow();
    // The answer is queued before Open because the password dialog runs modally inside
    // OpenThroughTheWindow.
    AnswerPrompt("secret");
    OpenThroughTheWindow(IndexPath());
    ASSERT_TRUE(Session().IsOpen());
    // A diary with entries lands on the diary page, unlike the empty diary, which stays on page 0.
    EXPECT_EQ(Window().CurrentPage(), 1);

    Press(CQuillaDlg::kIdContacts);
    Press(CQuillaDlg::kIdContacts);
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_EQ(Window().Pages().FirstTimePage()->HelpView()->source().fileName(),
              "hlpContacts.html");
}

TEST_F(MainWindowPages, FunctionKeysAndNavigatorItems_ReachThePagesLikeTheButtons)
{
    OpenDiaryWithoutEntries();
    // The keys work only once a password prompt has been closed in this run.
    app::MainShortcutsEnabled = true;
    // The flag is set before installing so the key presses below pass its check; F2 to F8 map to
    // pages 1 to 7 in order.
    InstallShortcutKeys();
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_F2, 1}, {Qt::Key_F3, 2}, {Qt::Key_F4, 3},
                                            {Qt::Key_F5, 4}, {Qt::Key_F6, 5}, {Qt::Key_F7, 6},
                                            {Qt::Key_F8, 7}};
    for (const auto& [key, page] : keys) {
        QTest::keyClick(&Window(), key);
        EXPECT_EQ(Window().CurrentPage(), page) << page;
    }

    // The navigator: module items, the entry viewer's tabs (which keep page 1), the nutrition
    // sheet's tabs, the Tools page's actions, and codes that name nothing.
    const std::pair<char, int> items[] = {{'e', 1}, {'f', 1}, {'i', 1}, {'j', 2}, {'k', 3},
                                          {'l', 4}, {'m', 5}, {'n', 5}, {'r', 5}, {'s', 6},
                                          {'t', 7}, {'a', 7}, {'v', 7}, {'w', 7}, {'e', 1}};
    // Each item is sent with the navigator drawer open and the NavigatorOpen flag set, so the
    // check can see that the selection closes it; the trailing 'e' goes from page 7 back to page
    // 1.
    for (const auto& [code, page] : items) {
        SCOPED_TRACE(code);
        app::NavigatorOpen = true;
        Window().Drawers().Open(DrawerController::Kind::Navigator);
        RegisteredMessages::Send(&Window(), "QLSNavigatorSel", code);
        EXPECT_EQ(Window().CurrentPage(), page);
        EXPECT_FALSE(app::NavigatorOpen) << "the navigator closes first";
    }
    EXPECT_TRUE(Messages().isEmpty());

    // 'x' opens one address through the AddressOpener seam rather than switching page.
    RegisteredMessages::Send(&Window(), "QLSNavigatorSel", 'x');
    EXPECT_EQ(AddressOpener::Opened().size(), 1);
    // The options sheet (left open by the test, so discarded).
    RegisteredMessages::Send(&Window(), "QLSNavigatorSel", '~');
    // '~' runs the options sheet modally; the seam is cleared afterwards so the next check sees
    // only what '{' runs.
    ASSERT_EQ(ModalRunner::Ran(), QStringList({"Options"}));
    ModalRunner::ClearSeam();
    // The message count is taken before '{' so the check below counts only the one new message.
    const auto shown = Messages().size();
    // The Tools page's password change, on a diary that has no password yet.
    RegisteredMessages::Send(&Window(), "QLSNavigatorSel", '{');
    // With no entries, the password change runs no dialog and adds one message saying there are no
    // entries yet.
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    ASSERT_EQ(Messages().size(), shown + 1);
    EXPECT_TRUE(Messages().back().contains("no entries yet"));
}

TEST_F(MainWindowPages, HelpAboutAndTheConverter_OpenTheirWindowsOrCloseTheProgram)
{
    CQuillaDlg& window = MakeWindow();
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_NE(HelpViewer::View(), nullptr);
    EXPECT_EQ(HelpViewer::View()->source().fileName(), "HIDD_ROOT_DIALOG.htm");
    HelpViewer::Close();

    window.OnCommand(CQuillaDlg::kIdAbout);
    ASSERT_EQ(ModalRunner::Ran().size(), 1);
    EXPECT_TRUE(ModalRunner::Ran()[0].startsWith("About Quilla"));

    // "Convert from v3.0x" on the Tools page starts the converter and closes the program.
    QSignalSpy finished(&window, &QDialog::finished);
    // A Yes answer is queued for the message box the conversion is expected to ask; one launched
    // program and one finished signal show the main dialog ended.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    window.Pages().ToolsPage()->ConvertFromV3();
    EXPECT_EQ(ProgramLauncher::Starts().size(), 1u);
    EXPECT_EQ(finished.count(), 1);
}
