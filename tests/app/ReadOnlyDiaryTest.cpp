// A diary that cannot be written (on a read-only disk, or opened with --read-only to look
// into a backup) opens read-only: every entry and record shows, every command that would
// write is off on every page, the title says why, and the diary's files stay exactly as they
// were, bytes and modification times.

#include "MainWindowFixture.h"
#include "app/RegisterModules.h"
#include "contacts/CQuillaDlgAddress.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomTitleBar.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaDlgDiary.h"
#include "entries/CQuillaPPViewMedication.h"
#include "entries/CQuillaPSView.h"
#include "modulekit/ModuleRegistry.h"
#include "modulekit/ShellServices.h"
#include "nutrition/CQuillaDlgCooking.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPSCooking.h"
#include "options/CQuillaPPOptionsDiaryPage.h"
#include "options/CQuillaPSOptions.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "reminders/CQuillaDlgPlanner.h"
#include "reminders/CQuillaDlgReminder.h"
#include "session/DiaryAccess.h"
#include "shell/ModulePages.h"
#include "shell/dialogs/CQuillaDlgTools.h"
#include "toolwindows/CQuillaDlgExtScratchPad.h"
#include "toolwindows/CQuillaDlgScratchPadText.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using quilla::platform::MessageBox;
using quilla::platform::SettingsStore;

namespace {

// Every file below the folder with its bytes and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Files(const std::string& folder)
{
    // Keyed by path, so comparing two snapshots catches a file added, removed, rewritten, or only
    // touched.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            files[e.path().string()] = {ReadBytes(e.path().string()), e.last_write_time()};
        }
    }
    return files;
}

// Three entries and a record in every table.
void FillDiary(CDiaryDatabase& db)
{
    // Entries are dated one day (86,400 s) apart, starting at 1,700,000,000 s.
    for (int day = 0; day < 3; ++day) {
        db.ClearEntry();
        // The password matches the "Secret" that the tests later answer the prompt with.
        db.entry.SetPassword("Secret");
        db.entry.SetQuestion(0, "Pet?", "Rex");
        db.entry.SetDateTime(1'700'000'000 + day * 86'400);
        db.entry.SetDescription("Day " + std::to_string(day + 1));
        db.SetEntryText(0, "A day.");
        ASSERT_TRUE(db.AddEntry());
    }
    db.reminder = ReminderRecord();
    db.reminder.SetInterval(3);
    db.reminder.SetDescription("Pills");
    ASSERT_TRUE(db.AddReminder());
    db.planned = PlannerRecord();
    // Today at noon, the one record the planner page is expected to list.
    db.planned.SetDate(QDateTime(QDate::currentDate(), QTime(12, 0)).toSecsSinceEpoch());
    db.planned.SetDescription("Walk");
    ASSERT_TRUE(db.AddPlanned());
    db.address = AddressRecord();
    db.address.SetName("Ann");
    ASSERT_TRUE(db.AddAddress());
    db.ingredient = IngredientRecord();
    db.ingredient.SetName("Oats");
    ASSERT_TRUE(db.AddIngredient());
    db.recipe = RecipeRecord();
    db.recipe.SetName("Porridge");
    ASSERT_TRUE(db.AddRecipe());
    db.medication = MedicationRecord();
    db.medication.SetName("Zinc");
    ASSERT_TRUE(db.AddMedication());
    // These reads run while the diary can still be written, before any test takes its snapshot of
    // the folder.
    ASSERT_TRUE(db.ReadConfig());
    ASSERT_TRUE(db.ReadGraphConfig());
    ASSERT_TRUE(db.ReadScratchPads());
}

class ReadOnlyDiary : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Modules are registered before each test makes its window; TearDown clears them again.
        RegisterModules();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        ModuleRegistry::Clear();
        ShellServices::Clear();
    }

    template <class Page> Page* PageOf(int n)
    {
        // Shows page n, runs the posted events, checks that it became current, and returns null
        // when the page is not of type Page, so callers assert non-null.
        Window().ShowPage(n);
        ProcessPosted();
        EXPECT_EQ(Window().CurrentPage(), n);
        return dynamic_cast<Page*>(Window().Pages().Page(n));
    }
    // An ASSERT here only leaves this helper; name and id in the failure message tell which
    // control was found enabled.
    static void ExpectOff(CCustomDialog& window, std::initializer_list<int> ids, const char* name)
    {
        for (const int id : ids) {
            ASSERT_NE(window.Item(id), nullptr) << name << " " << id;
            EXPECT_FALSE(window.Item(id)->isEnabled()) << name << " " << id;
        }
    }

    // Opens the diary (read-only when asked) and walks every page: everything shows, nothing
    // that writes can be used.
    void OpenAndWalkEveryPage(const QString& index, bool forced, const QString& reason);
};

void ReadOnlyDiary::OpenAndWalkEveryPage(const QString& index, bool forced, const QString& reason)
{
    MakeWindow();
    AnswerPrompt("Secret");
    // forced asks for read-only; when it is false, read-only must come from the disk alone.
    Window().OpenDiaryFile(index, forced);
    ProcessPosted();
    ASSERT_TRUE(Session().IsOpen());
    EXPECT_TRUE(Session().IsReadOnly());
    EXPECT_EQ(Session().ReadOnlyReason(), reason);
    // Read-only is shown by the title only: opening must raise no message box.
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_EQ(Window().TitleStrip()->text(),
              QStringLiteral("Quilla Suite v3.10 - Travel (read-only: %1)").arg(reason));

    auto* diary = PageOf<CQuillaDlgDiary>(ModulePages::kDiaryPage);
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->List()->GetRowCount(), 3);
    ExpectOff(*diary, {CQuillaDlgDiary::kNew, CQuillaDlgDiary::kEdit, CQuillaDlgDiary::kDelete},
              "diary");
    CQuillaPPViewMedication* medication = diary->Viewer()->MedicationPage();
    // Filled explicitly before its row count is checked.
    medication->FillList();
    EXPECT_EQ(medication->List()->GetRowCount(), 1);
    ExpectOff(*medication, {CQuillaPPViewMedication::kAdd, CQuillaPPViewMedication::kDelete},
              "medication");

    auto* reminders = PageOf<CQuillaDlgReminder>(2);
    ASSERT_NE(reminders, nullptr);
    ASSERT_EQ(reminders->List()->GetRowCount(), 1);
    // A row is selected so that Modify and Delete being off cannot come from an empty selection
    // alone.
    reminders->List()->SelectRow(0);
    ExpectOff(*reminders,
              {CQuillaDlgReminder::kAdd, CQuillaDlgReminder::kModify, CQuillaDlgReminder::kDelete},
              "reminders");
    // The keys of a disabled command do nothing either.
    QApplication::setActiveWindow(&Window());
    reminders->Item(CQuillaDlgReminder::kDescription)->setFocus();
    // The keys are only sent here; that they changed nothing shows in the file comparison after
    // the walk and in the empty message list.
    QTest::keyClick(reminders->Item(CQuillaDlgReminder::kDescription), Qt::Key_Return,
                    Qt::ControlModifier);
    QTest::keyClick(reminders->List(), Qt::Key_Delete, Qt::ControlModifier);

    auto* planner = PageOf<CQuillaDlgPlanner>(3);
    ASSERT_NE(planner, nullptr);
    ASSERT_EQ(planner->List()->GetRowCount(), 1);
    planner->List()->SelectRow(0);
    ExpectOff(*planner,
              {CQuillaDlgPlanner::kAdd, CQuillaDlgPlanner::kModify, CQuillaDlgPlanner::kDelete},
              "planner");
    // SetCheck alone may not emit, so the signal is sent by hand; the mark must then be taken back
    // off.
    planner->List()->SetCheck(0, true); // ticking a done mark writes nothing
    emit planner->List()->checkStateChanged(0, true);
    EXPECT_FALSE(planner->List()->GetCheck(0));

    auto* contacts = PageOf<CQuillaDlgAddress>(4);
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->List()->GetRowCount(), 1);
    contacts->List()->SelectRow(0);
    ExpectOff(*contacts,
              {CQuillaDlgAddress::kAdd, CQuillaDlgAddress::kModify, CQuillaDlgAddress::kDelete,
               CQuillaDlgAddress::kImport},
              "contacts");

    auto* nutrition = PageOf<CQuillaDlgCooking>(5);
    ASSERT_NE(nutrition, nullptr);
    // The recipe list and its buttons sit on the sheet's cookbook page.
    CQuillaPPCookingCookbook* cookbook = nutrition->Sheet()->Cookbook();
    ASSERT_EQ(cookbook->RecipeList()->count(), 1);
    cookbook->RecipeList()->setCurrentRow(0); // shown, working set left alone
    EXPECT_EQ(cookbook->ItemText(CQuillaPPCookingCookbook::kName), QStringLiteral("Porridge"));
    ExpectOff(*cookbook,
              {CQuillaPPCookingCookbook::kAddIngredient,
               CQuillaPPCookingCookbook::kRemoveIngredient, CQuillaPPCookingCookbook::kSave,
               CQuillaPPCookingCookbook::kDelete},
              "cookbook");
    // The ingredients page is reached through its tab.
    nutrition->SelectTab(CQuillaPSCooking::kIngredients);
    CQuillaPPCookingIngredients* ingredients = nutrition->Sheet()->Ingredients();
    EXPECT_EQ(ingredients->List()->GetRowCount(), 1);
    ExpectOff(*ingredients,
              {CQuillaPPCookingIngredients::kAdd, CQuillaPPCookingIngredients::kDelete,
               CQuillaPPCookingIngredients::kGenerateDefault},
              "ingredients");

    auto* tools = PageOf<CQuillaDlgTools>(7);
    ASSERT_NE(tools, nullptr);
    ExpectOff(
        *tools,
        {CQuillaDlgTools::kConvertV2, CQuillaDlgTools::kChangePassword, CQuillaDlgTools::kCompact},
        "tools");
    // The navigator reaches the password change without the button: refused with a word why.
    const auto windowsRun = ModalRunner::Ran().size();
    // Called directly, as the navigator would, past the disabled button.
    tools->ChangePassword();
    // Exactly one message, the refusal, and no modal window run.
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(ModalRunner::Ran().size(), windowsRun) << "no password window";
    // Cleared so that this one expected message does not fail the checks for no messages after the
    // walk.
    MessageBox::ClearSeam();

    // The options sheet shows the diary's pages but takes no change, and "Save" stores none.
    SettingsStore::WriteSettingString("whichSkin", "Test");
    // Runs when the options sheet opens modally through the command below.
    ModalRunner::QueueScript([](QDialog& dialog) {
        auto& sheet = dynamic_cast<CQuillaPSOptions&>(dialog);
        // The sheet has five diary pages, all disabled.
        ASSERT_EQ(sheet.DiaryPages().size(), 5u);
        for (CQuillaPPOptionsDiaryPage* page : sheet.DiaryPages()) {
            EXPECT_FALSE(page->isEnabled());
        }
        // Every page is made active once, last to first, before accept, so each has been shown
        // when Save runs.
        for (int i = sheet.PageCount() - 1; i >= 0; --i) {
            sheet.SetActivePage(i);
        }
        sheet.accept();
    });
    Window().OnCommand(CQuillaDlg::kIdOptions);

    // Scratch pads show read-only, and the pad files are not made.
    auto* pads = dynamic_cast<CQuillaDlgExtScratchPad*>(
        Window().Drawers().Window(DrawerKind::ScratchPad)->Contents());
    ASSERT_NE(pads, nullptr);
    // Opens pad 1's text window.
    pads->OnSlot(1);
    CQuillaDlgScratchPadText* pad = pads->TextWindow();
    EXPECT_TRUE(pad->NameEdit()->isReadOnly());
    EXPECT_TRUE(pad->TextEdit()->isReadOnly());
    // Saving a read-only pad must leave no pad file behind, as the folder comparison afterwards
    // checks.
    pad->Save();
    pad->close();
    ProcessPosted();
}

TEST_F(ReadOnlyDiary, AskedFor_EverythingShowsNothingCanBeWrittenAndNothingIsWritten)
{
    {
        // In its own scope, so the database is closed before the folder is snapshotted.
        auto db = Open();
        FillDiary(*db);
    }
    const auto before = Files(folder);
    OpenAndWalkEveryPage(IndexPath(), true, DiaryAccess::RequestedReason());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    // Every file keeps its bytes and its modification time.
    EXPECT_EQ(Files(folder), before);

    // Another diary chosen: the read-only one is left without an automatic backup, and the
    // next one is written normally again.
    const QString other = QString::fromStdString(folder + "/Walks.qli");
    AddSecuredEntry("Secret", other);
    AnswerPrompt("Secret");
    Window().OpenDiaryFile(other);
    ProcessPosted();
    EXPECT_FALSE(Session().IsReadOnly());
    EXPECT_EQ(Window().TitleStrip()->text(), QStringLiteral("Quilla Suite v3.10 - Walks"));
    auto* diary = dynamic_cast<CQuillaDlgDiary*>(Window().Pages().Page(ModulePages::kDiaryPage));
    EXPECT_TRUE(diary->Item(CQuillaDlgDiary::kNew)->isEnabled());
}

// This test program again in a mount namespace of its own, where the diary's folder is a
// read-only mount: there the diary is found read-only without being asked to be.
TEST_F(ReadOnlyDiary, OnAReadOnlyDisk_OpensReadOnlyWithoutAWordOfComplaint)
{
    // Probes for unprivileged user and mount namespaces; the test is skipped where they cannot be
    // made.
    if (std::system("unshare -Urm true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no private mount namespaces here (unshare -Urm)";
    }
    {
        auto db = Open();
        FillDiary(*db);
    }
    const auto before = Files(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // In a new user and mount namespace, the folder is bound onto itself and remounted read-only,
    // then this same test program runs again, filtered to InsideReadOnlyMount, with the index path
    // in QUILLA_READ_ONLY_DIARY.
    const std::string command = "QUILLA_READ_ONLY_DIARY='" + indexPath +
                                "' unshare -Urm sh -c \"mount --bind '" + folder + "' '" + folder +
                                "' && mount -o remount,bind,ro '" + folder + "' && exec '" + self +
                                "' --gtest_filter='ReadOnlyDiary.InsideReadOnlyMount'\"";
    // Zero only when every step of the shell chain succeeded and the inner test run passed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // Checked from outside the namespace, where the folder can be written, so any write would
    // show.
    EXPECT_EQ(Files(folder), before);
}

// Runs only inside the read-only mount that the test above makes.
TEST_F(ReadOnlyDiary, InsideReadOnlyMount)
{
    const QString index = qEnvironmentVariable("QUILLA_READ_ONLY_DIARY");
    // The variable is empty when the program was started directly rather than by the test above.
    if (index.isEmpty()) {
        GTEST_SKIP() << "started by OnAReadOnlyDisk_OpensReadOnlyWithoutAWordOfComplaint";
    }
    // Not forced: the read-only state has to be found from the read-only mount itself.
    OpenAndWalkEveryPage(index, false, DiaryAccess::ReadOnlyDiskReason());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
}

} // namespace
