// The modules as the program registers them, in the main window: a graph point double
// clicked shows its entry on the diary page.

#include "MainWindowFixture.h"
#include "app/RegisterModules.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaDlgDiary.h"
#include "graph/CQuillaDlgGraph.h"
#include "graph/GraphCanvas.h"
#include "modulekit/ModuleRegistry.h"
#include "modulekit/ShellServices.h"
#include "shell/ModulePages.h"

#include <QTest>

namespace {

class AppModules : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // Registering modules leaves them in global state, so the registry and shell services are
        // emptied after each test and the next one starts with none.
        ModuleRegistry::Clear();
        ShellServices::Clear();
    }
};

TEST_F(AppModules, DoubleClickOnAGraphPointShowsThatEntryOnTheDiaryPage)
{
    RegisterModules();
    // Three entries: opening selects the last one, row 2, and the double click later has to move
    // the selection to row 0.
    for (int n = 0; n < 3; ++n) {
        AddSecuredEntry("Secret");
    }
    MakeWindow();
    AnswerPrompt("Secret");
    OpenThroughTheWindow(IndexPath());
    ProcessPosted();
    ASSERT_EQ(Window().CurrentPage(), ModulePages::kDiaryPage);
    auto* diary = dynamic_cast<CQuillaDlgDiary*>(Window().Pages().Page(ModulePages::kDiaryPage));
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->List()->GetSelectedRow(), 2);

    Window().OnCommand(CQuillaDlg::kIdGraph);
    ProcessPosted();
    ProcessPosted();
    ASSERT_EQ(Window().CurrentPage(), ModulePages::kGraphPage);
    auto* graph = dynamic_cast<CQuillaDlgGraph*>(Window().Pages().Page(ModulePages::kGraphPage));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->List()->GetRowCount(), 3);
    // With all three rows selected, the drawn curve holds one point per entry, three in all.
    graph->List()->selectAll();
    ProcessPosted();
    ASSERT_TRUE(graph->Canvas()->Drawn());
    ASSERT_EQ(graph->Canvas()->Drawn()->PointCount(), 3);

    GraphCanvas* canvas = graph->Canvas();
    // Replotted first, so PlaceOf(0, 0) gives where that point is drawn now, which is where the
    // double click must land.
    canvas->replot();
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, canvas->PlaceOf(0, 0).toPoint());
    ProcessPosted();
    EXPECT_EQ(Window().CurrentPage(), ModulePages::kDiaryPage);
    // Only row 0 is selected: the clicked point belongs to the first entry, not to row 2, which
    // opening selected.
    EXPECT_EQ(diary->List()->GetSelectedRows(), std::vector<int>{0});
}

} // namespace
