/*
 * Checks the shipped help pages and the windows that show them. Every topic the program asks for
 * must exist in the help source folder, have a heading and link only to other listed topics. The
 * first page picks its help topic from the last module page, F1 opens the shared help viewer, and
 * the About window shows the program's names and opens its configured address. HelpViewer is
 * reached through static calls, so TearDown closes it before the fixture is torn down.
 */
#include "DialogTest.h"
#include "appstate/AppState.h"
#include "controls/CCustomHHCtrl.h"
#include "platform/AddressOpener.h"
#include "platform/SettingsStore.h"
#include "shell/dialogs/CQuillaDlgAbout.h"
#include "shell/dialogs/CQuillaDlgFirst.h"
#include "shell/dialogs/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

class HelpPagesTest : public DialogTest
{
protected:
    void TearDown() override
    {
        // Closes the shared viewer and lets pending events run, so its window is gone before the
        // diary fixture cleans up and no viewer is left over for the next test.
        HelpViewer::Close();
        QCoreApplication::processEvents();
        DialogTest::TearDown();
    }
    // Only the file name of the shown page is compared, so where the help folder lies does not
    // matter.
    static QString Shown(CCustomHHCtrl* view) { return view->source().fileName(); }
};

// Indexes 1 to 7 are the topics CQuillaDlgFirst::TopicForPage gives for pages 1 to 7, index 0 is
// its fallback, and the last entry is the About window's F1 topic.
const QStringList kTopics = {
    QStringLiteral("hlpFirstTime.html"), QStringLiteral("hlpDiary.html"),
    QStringLiteral("hlpReminders.html"), QStringLiteral("hlpPlanner.html"),
    QStringLiteral("hlpContacts.html"),  QStringLiteral("hlpCookbook.html"),
    QStringLiteral("hlpGraph.html"),     QStringLiteral("hlpTools.html"),
    QStringLiteral("hlpOptions.html"),   QStringLiteral("HIDD_ROOT_DIALOG.htm")};

} // namespace

TEST_F(HelpPagesTest, EveryTopicTheProgramAsksFor_IsShippedAndItsLinksLead_Somewhere)
{
    const QDir help(QStringLiteral(QUILLA_HELP_SOURCE_DIR));
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& topic : kTopics) {
        QFile page(help.filePath(topic));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>"))) << topic.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Targets containing a colon, such as http: or mailto: addresses, are outside links
            // and are not checked; any other target must be one of the listed topics.
            if (!target.contains(QLatin1Char(':'))) {
                EXPECT_TRUE(kTopics.contains(target))
                    << topic.toStdString() << " links to " << target.toStdString();
            }
        }
        CCustomHHCtrl view;
        // Each page must also load in the viewer under the Quilla.chm::/ prefix and show some
        // text.
        EXPECT_TRUE(view.ShowTopic(QStringLiteral("Quilla.chm::/") + topic)) << topic.toStdString();
        EXPECT_FALSE(view.toPlainText().isEmpty());
    }
}

TEST_F(HelpPagesTest, FirstPage_ShowsTheHelpOfTheModuleLeft_OnlyWhileADiaryIsOpen)
{
    CQuillaDlgFirst page(session);
    ASSERT_NE(page.HelpView(), nullptr);
    EXPECT_EQ(Shown(page.HelpView()), QStringLiteral("hlpFirstTime.html"));
    // Pages 1 to 7 give their own topic, for example 3 gives hlpPlanner.html; 0 and 8 lie outside
    // that range and fall back to hlpFirstTime.html.
    for (int last = 0; last <= 8; ++last) {
        EXPECT_EQ(CQuillaDlgFirst::TopicForPage(last),
                  last >= 1 && last <= 7 ? kTopics[last] : kTopics[0]);
    }

    session.MarkOpened();
    page.SetLastPage(3);
    page.show();
    EXPECT_EQ(Shown(page.HelpView()), QStringLiteral("hlpPlanner.html"));
    page.hide();

    // Once the diary is closed, showing the window resets the last page to 0, so the first-time
    // help appears instead of hlpGraph.html for page 6.
    session.Close();
    page.SetLastPage(6);
    page.show();
    EXPECT_EQ(page.LastPage(), 0);
    EXPECT_EQ(Shown(page.HelpView()), QStringLiteral("hlpFirstTime.html"));
}

TEST_F(HelpPagesTest, F1_OpensTheHelpViewer)
{
    CQuillaDlgFirst page(session);
    page.show();
    page.Command(CQuillaDlgFirst::kHelpCommand);
    ASSERT_NE(HelpViewer::View(), nullptr);
    EXPECT_EQ(Shown(HelpViewer::View()), QStringLiteral("hlpFirstTime.html"));

    CQuillaDlgAbout about;
    about.show();
    about.activateWindow();
    // F1 goes to the active window, so the test waits until About really is active before pressing
    // the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_F1);
    EXPECT_EQ(Shown(HelpViewer::View()), QStringLiteral("HIDD_ROOT_DIALOG.htm"));
}

TEST_F(HelpPagesTest, About_NamesTheProgramAndOpensTheConfiguredAddresses)
{
    // The forum address is read from settings; writing it first lets the test check that the
    // window shows and opens this configured value.
    quilla::platform::SettingsStore::WriteSettingString(
        QStringLiteral("ForumUrl"), QStringLiteral("https://forum.example.net/q"));
    CQuillaDlgAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quilla™ Suite v3.10"));
    EXPECT_TRUE(
        about.ItemText(CQuillaDlgAbout::kNameText).contains(QStringLiteral("Quilla™ Suite v3.10")));
    EXPECT_TRUE(about.ItemText(CQuillaDlgAbout::kCreditText).contains(QStringLiteral("Hunspell")));
    auto* links = about.Control<QLabel>(CQuillaDlgAbout::kAddresses);
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->text().contains(QStringLiteral("https://forum.example.net/q")));
    // Emitting the signal acts like a click on the link; AddressOpener::Opened then lists the
    // address it was asked to open.
    emit links->linkActivated(QStringLiteral("https://forum.example.net/q"));
    EXPECT_EQ(quilla::platform::AddressOpener::Opened(),
              QStringList{QStringLiteral("https://forum.example.net/q")});
    about.show();
    about.Command(CQuillaDlgAbout::kIdOK);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
