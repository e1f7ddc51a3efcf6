/*
 * Tests the Tools page's buttons against recording seams. AddressOpener lists the addresses it was
 * asked to open, ProgramLauncher lists the programs started, MessageBox records the messages shown
 * and takes queued answers, and ModalRunner lists the titles of the windows run. Each test builds
 * the page on the fixture's diary session and clicks buttons by id. Windows the page opens are
 * handed to callbacks registered with Next<T>, which end most of them with command 2. The tests
 * then check what the seams recorded.
 */
#include "DialogTest.h"
#include "appstate/AppState.h"
#include "platform/AddressOpener.h"
#include "platform/AppIdentity.h"
#include "platform/ProgramLauncher.h"
#include "platform/SettingsStore.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/CQuillaDlgCompact.h"
#include "shell/dialogs/CQuillaDlgTools.h"
#include "tools/CQuillaDlgBackup.h"
#include "tools/CQuillaDlgExportText.h"
#include "tools/CQuillaDlgImportV2.h"
#include "tools/CQuillaDlgRestore.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace quilla::platform;

namespace {

using Tools = CQuillaDlgTools;

class ToolsPageTest : public DialogTest
{
protected:
    // ASSERT_NE inside a void helper returns only from the helper. The failure is recorded, but
    // the calling test goes on.
    static void Click(Tools& page, int id)
    {
        auto* button = page.Control<QPushButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
};

// The message the V2 converter button shows while the diary has no entries.
const QString kNeedsEntry = QStringLiteral(
    "You must have at least one entry in your diary to add your previous entries to it!");

} // namespace

// Each button first opens its default address, because no setting exists yet. After that, a valid
// address written under its setting name replaces the default. ClearSeam before every click makes
// Opened hold just that click's address.
TEST_F(ToolsPageTest, AddressButtons_OpenTheConfiguredAddresses)
{
    struct Case
    {
        int button;
        const char* setting;
        QString defaultAddress;
    };
    const std::vector<Case> cases = {
        {Tools::kWebSite, "WebSiteUrl", QStringLiteral("https://quilla.example.org/")},
        {Tools::kForums, "ForumUrl", QStringLiteral("https://quilla.example.org/forum/")},
        {Tools::kWishList, "WishListUrl",
         QStringLiteral("https://quilla.example.org/forum/wish-list/")},
        {Tools::kCommunity, "CommunityUrl",
         QStringLiteral("https://quilla.example.org/forum/users/")},
        {Tools::kBugReport, "BugReportUrl",
         QStringLiteral("https://quilla.example.org/forum/bug-reports/")},
    };
    Tools page(session);
    for (const Case& c : cases) {
        AddressOpener::ClearSeam();
        Click(page, c.button);
        EXPECT_EQ(AddressOpener::Opened(), QStringList{c.defaultAddress}) << c.setting;

        // Another valid address in the settings is opened as it stands.
        const QString moved =
            QStringLiteral("http://diary.example.com/") + QLatin1String(c.setting);
        SettingsStore::WriteSettingString(QLatin1String(c.setting), moved);
        AddressOpener::ClearSeam();
        Click(page, c.button);
        EXPECT_EQ(AddressOpener::Opened(), QStringList{moved}) << c.setting;
    }
    EXPECT_TRUE(Messages().isEmpty());
}

// The subject carries the application name and version with spaces percent-encoded. A SupportEmail
// setting changes only the address, and calling SendMail directly does the same as the button.
TEST_F(ToolsPageTest, MailButton_StartsAMailToTheSupportAddressWithTheSubject)
{
    Tools page(session);
    Click(page, Tools::kMail);
    EXPECT_EQ(AddressOpener::Opened(),
              QStringList{
                  QStringLiteral("mailto:support@quilla.example?subject=Quilla%20Suite%20v3.10")});
    SettingsStore::WriteSettingString(QStringLiteral("SupportEmail"),
                                      QStringLiteral("help@example.net"));
    AddressOpener::ClearSeam();
    page.SendMail();
    EXPECT_EQ(
        AddressOpener::Opened(),
        QStringList{QStringLiteral("mailto:help@example.net?subject=Quilla%20Suite%20v3.10")});
}

// With no entries, only the message appears, captioned with the application name, and no window
// runs. Once three entries exist, the import window opens and no message is shown.
TEST_F(ToolsPageTest, ConvertFromV2_DiaryWithoutEntries_SaysSoAndOpensNothing)
{
    Tools page(session);
    Click(page, Tools::kConvertV2);
    EXPECT_EQ(Messages(), QStringList{kNeedsEntry});
    EXPECT_EQ(MessageBox::Shown().front().caption, AppIdentity::AppName());
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());

    ClearMessages();
    AddThreeEntries();
    bool opened = false;
    Next<CQuillaDlgImportV2>([&opened](CQuillaDlgImportV2& w) {
        opened = true;
        w.Command(2);
    });
    Click(page, Tools::kConvertV2);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Messages().isEmpty());
}

// The spy counts closeProgramRequested. Answering No to the question starts nothing and asks for
// no close. Answering Yes starts quilla-upgrader from the program folder with no arguments and
// asks once to close.
TEST_F(ToolsPageTest, ConvertFromV3_AsksThenStartsTheConverterAndAsksToClose)
{
    Tools page(session);
    QSignalSpy closing(&page, &Tools::closeProgramRequested);
    MessageBox::QueueAnswer(MessageAnswer::No);
    Click(page, Tools::kConvertV3);
    EXPECT_TRUE(ProgramLauncher::Starts().empty());
    EXPECT_EQ(closing.count(), 0);
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown().front().icon, MessageIcon::Question);
    EXPECT_TRUE(
        MessageBox::Shown().front().text.contains(QStringLiteral("MUST NOT run the converter")));

    MessageBox::QueueAnswer(MessageAnswer::Yes);
    Click(page, Tools::kConvertV3);
    ASSERT_EQ(ProgramLauncher::Starts().size(), 1u);
    EXPECT_EQ(ProgramLauncher::Starts().front().program,
              QString::fromStdString(folder) + QStringLiteral("/quilla-upgrader"));
    EXPECT_TRUE(ProgramLauncher::Starts().front().arguments.isEmpty());
    EXPECT_EQ(closing.count(), 1);

    // A converter that cannot be started is told, and Quilla stays open.
    ProgramLauncher::SetSeamEnabled(false);
    ClearMessages();
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    Click(page, Tools::kConvertV3);
    // The seam is switched back on at once, so that the checks below and later tests see the
    // recording launcher.
    ProgramLauncher::SetSeamEnabled(true);
    EXPECT_EQ(closing.count(), 1);
    // After ClearMessages, the two entries are the repeated question and the warning that follows
    // the failed start. The close count stays at 1.
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown().back().icon, MessageIcon::Warning);
    EXPECT_TRUE(MessageBox::Shown().back().text.contains(QStringLiteral("stays open")));
}

TEST_F(ToolsPageTest, BackupRestoreAndExport_NeedADiaryThenOpenTheirWindows)
{
    // The session state is kept so that the same diary can be selected again after the checks
    // without a diary.
    const DiarySession::State selected = session.Current();
    session.Deselect();
    Tools page(session);
    for (const int id : {static_cast<int>(Tools::kBackup), static_cast<int>(Tools::kRestore),
                         static_cast<int>(Tools::kExport)}) {
        ClearMessages();
        Click(page, id);
        EXPECT_EQ(Messages(),
                  QStringList{QStringLiteral("You must open or create a diary first!")});
    }
    session.Select(selected.path, selected.extLoc, selected.shortName);
    AddThreeEntries();
    int opened = 0;
    Next<CQuillaDlgBackup>([&opened](CQuillaDlgBackup& w) {
        ++opened;
        w.Command(2);
    });
    Click(page, Tools::kBackup);
    Next<CQuillaDlgRestore>([&opened](CQuillaDlgRestore& w) {
        ++opened;
        w.Command(2);
    });
    Click(page, Tools::kRestore);
    Next<CQuillaDlgExportText>([&opened](CQuillaDlgExportText& w) {
        ++opened;
        w.Command(2);
    });
    Click(page, Tools::kExport);
    EXPECT_EQ(opened, 3);
    // A module that brings another tool binds it to the same command.
    int ran = 0;
    // After OnCommand, Backup() runs the bound function instead of opening the backup window, so
    // no Next callback is needed.
    page.OnCommand(Tools::kBackup, [&ran] { ++ran; });
    page.Backup();
    EXPECT_EQ(ran, 1);
}

// The compact callback does not end its window, yet ModalRunner still records both titles in the
// order the buttons were clicked. Once the diary is deselected, Compact gives the same refusal as
// the other maintenance buttons.
TEST_F(ToolsPageTest, ChangePasswordAndCompact_OpenTheirWindows)
{
    AddThreeEntries();
    session.MarkOpened();
    Tools page(session);
    Next<CQuillaDlgChangePassword>([](CQuillaDlgChangePassword& c) { c.Command(2); });
    Click(page, Tools::kChangePassword);
    Next<CQuillaDlgCompact>([](CQuillaDlgCompact& c) { EXPECT_EQ(c.EntryCount(), 3); });
    Click(page, Tools::kCompact);
    EXPECT_EQ(ModalRunner::Ran(), (QStringList{QStringLiteral("Change Password"),
                                               QStringLiteral("Compact Entries Database")}));

    session.Deselect();
    Click(page, Tools::kCompact);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("You must open or create a diary first!")});
}

TEST_F(ToolsPageTest, Page_HasEveryButtonOfItsFourGroups)
{
    Tools page(session);
    EXPECT_TRUE(page.HasFrame());
    // Twelve button ids are given by number. Each one must be a QPushButton on the page.
    for (const int id : {2021, 2020, 2023, 2024, 2025, 2019, 2018, 2027, 2014, 2017, 2015, 2016}) {
        EXPECT_NE(page.Control<QPushButton>(id), nullptr) << id;
    }
    EXPECT_EQ(page.ItemText(Tools::kGroupElectronic), QStringLiteral("Electronic Interaction"));
    EXPECT_EQ(page.ItemText(Tools::kGroupMaintenance), QStringLiteral("Maintenance"));
}
