// Modules join the main window through the registry: a registered page takes its slot and hears
// of diaries opening and closing, a registered drawer's contents fill the drawer.

#include "modulekit/ModuleRegistry.h"

#include "MainWindowFixture.h"
#include "controls/CCustomStatic.h"
#include "controls/CCustomTitleBar.h"
#include "dialogkit/ModalRunner.h"
#include "modulekit/ModulePage.h"
#include "platform/SettingsStore.h"
#include "shell/CModulePlaceholderPage.h"
#include "shell/CToolDrawer.h"
#include "shell/ModulePages.h"
#include "tools/CQuillaDlgNewDiary.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace quilla::platform;

namespace {

// A module's page that notes what the main window asks of it and what it hears of the session
// it was made with.
class FakePage : public CCustomDialog, public ModulePage
{
public:
    FakePage(QWidget* host, DiarySession& session)
        : CCustomDialog(0, SkinBackground::kBackAll, host, true)
    {
        connect(&session, &DiarySession::opened, this,
                [this] { calls << QStringLiteral("opened"); });
        connect(&session, &DiarySession::closed, this,
                [this] { calls << QStringLiteral("closed"); });
    }

    void SelectTab(int tab) override { calls << QStringLiteral("SelectTab %1").arg(tab); }
    void SelectLast() override { calls << QStringLiteral("SelectLast"); }
    void ShowBanner(const QStringList& lines) override
    {
        calls << QStringLiteral("ShowBanner ") + lines.value(3);
    }

    QStringList calls;
};

class Modules : public MainWindowFixture
{
protected:
    // Registers a fake page for the slot; the pointer follows the page the window makes.
    static void RegisterFake(PageSlot slot, QPointer<FakePage>& made)
    {
        ModuleRegistry::RegisterPage(slot, [&made](QWidget* host, DiarySession& session) {
            made = new FakePage(host, session);
            return made.data();
        });
    }
    // The calls heard since the last look.
    static QStringList Take(FakePage& page)
    {
        QStringList calls = page.calls;
        page.calls.clear();
        return calls;
    }
};

} // namespace

TEST_F(Modules, RegisteredPage_IsMadeShownAndHearsOfDiariesOpeningAndClosing)
{
    QPointer<FakePage> diary;
    QPointer<FakePage> nutrition;
    RegisterFake(PageSlot::Diary, diary);
    RegisterFake(PageSlot::Nutrition, nutrition);
    AddSecuredEntry("Secret");
    CQuillaDlg& window = MakeWindow();

    ASSERT_NE(diary, nullptr);
    ASSERT_NE(nutrition, nullptr);
    EXPECT_EQ(window.Pages().Page(1), diary.data());
    EXPECT_EQ(window.Pages().Page(5), nutrition.data());
    EXPECT_EQ(diary->parentWidget(), &window);
    EXPECT_EQ(diary->geometry(), ModulePages::AreaFor(40));
    // Slots nobody registered keep their placeholder; pages 0 and 7 are the shell's own.
    EXPECT_NE(dynamic_cast<CModulePlaceholderPage*>(window.Pages().Page(2)), nullptr);
    EXPECT_EQ(window.Pages().Module(0), nullptr);
    EXPECT_EQ(window.Pages().Module(7), nullptr);
    EXPECT_EQ(Take(*diary), QStringList{"closed"}) << "no diary open at start";
    Take(*nutrition);

    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    EXPECT_EQ(Take(*diary), QStringList({"closed", "opened", "SelectLast"}));
    EXPECT_EQ(Take(*nutrition), QStringList({"closed", "opened"}));
    EXPECT_TRUE(diary->isVisible());
    EXPECT_FALSE(nutrition->isVisible());

    // The navigator's items select tabs of the pages they show.
    RegisteredMessages::Send(&window, "QLSNavigatorSel", 'g'); // "Body Pain Map"
    EXPECT_EQ(Take(*diary), QStringList{"SelectTab 1"});
    EXPECT_TRUE(diary->isVisible());
    RegisteredMessages::Send(&window, "QLSNavigatorSel", 'q'); // "Shopping List"
    EXPECT_EQ(Take(*nutrition), QStringList{"SelectTab 3"});
    EXPECT_TRUE(nutrition->isVisible());
    EXPECT_FALSE(diary->isVisible());

    // A new diary: every page is emptied, the diary page shows the banner.
    const QString folder = QString::fromStdString(this->folder);
    ModalRunner::QueueScript([folder](QDialog& dialog) {
        auto& create = dynamic_cast<CQuillaDlgNewDiary&>(dialog);
        create.SetFolder(folder);
        create.SetItemText(CQuillaDlgNewDiary::kNameEdit, "Walks");
        create.Command(CCustomDialog::kIdOK);
    });
    window.OnCommand(CQuillaDlg::kIdCreate);
    EXPECT_EQ(Take(*diary), QStringList({"closed", "ShowBanner Enjoy!"}));
    EXPECT_EQ(Take(*nutrition), QStringList{"closed"});
}

TEST_F(Modules, RegisteredDrawerContents_FillTheDrawerInsteadOfTheNote)
{
    QPointer<QLabel> made;
    ModuleRegistry::RegisterDrawer(DrawerKind::Calculator, [&made](QWidget* area, DiarySession&) {
        made = new QLabel(QStringLiteral("2 + 3 = 5"), area);
        return made.data();
    });
    CQuillaDlg& window = MakeWindow();
    CToolDrawer* calculator = window.Drawers().Window(DrawerKind::Calculator);
    CToolDrawer* navigator = window.Drawers().Window(DrawerKind::Navigator);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(calculator->Contents(), made.data());
    EXPECT_TRUE(calculator->isAncestorOf(made));
    EXPECT_EQ(calculator->Note(), nullptr);
    ASSERT_NE(navigator->Note(), nullptr) << "nothing registered: the note says so";
    EXPECT_EQ(navigator->Contents(), nullptr);

    window.OnCommand(CQuillaDlg::kIdToggleCalculator);
    window.OnCommand(CQuillaDlg::kIdToggleNavigator);
    EXPECT_TRUE(made->isVisible());
    // Below the strip, across the open drawer.
    const QRect placed(made->mapTo(calculator, QPoint(0, 0)), made->size());
    EXPECT_EQ(placed, QRect(0, CToolDrawer::kStripHeight, 320, 220 - CToolDrawer::kStripHeight));
    EXPECT_TRUE(navigator->Note()->isVisible());

    window.OnCommand(CQuillaDlg::kIdToggleCalculator);
    EXPECT_FALSE(made->isVisible()) << "a closed drawer shows only its strip";
}
