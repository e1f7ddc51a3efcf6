// Alt+1 to Alt+5 in the planner: the diary's shortcut text goes through the clipboard into
// the focused field; with no diary selected nothing happens.

#include "OptionsFixture.h"
#include "appstate/AppState.h"
#include "reminders/CQuillaDlgPlanner.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

using ShortcutPasteTest = OptionsTest;

TEST_F(ShortcutPasteTest, AltTwoInThePlannerPastesShortcutTextTwoThroughTheClipboard)
{
    struct Case
    {
        bool diary;
        const char* field;
        const char* clipboard;
    };
    for (const Case& c :
         {Case{true, "Gym second text", "second text"}, Case{false, "Gym ", "before"}}) {
        SCOPED_TRACE(c.diary);
        app::ShortcutTexts = {"first text", "second text", "", "", ""};
        if (!c.diary) {
            app::CurrentDiaryPath.clear();
        }
        QApplication::clipboard()->setText(QStringLiteral("before"));
        CQuillaDlgPlanner planner;
        planner.show();
        QApplication::setActiveWindow(&planner);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&planner));
        auto* edit = planner.Control<QLineEdit>(CQuillaDlgPlanner::kDescription);
        edit->setFocus();
        edit->setText(QStringLiteral("Gym "));
        QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(edit->text(), c.field);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
    app::ShortcutTexts = {};
}

} // namespace
