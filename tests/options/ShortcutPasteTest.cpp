// Alt+1 to Alt+5 in the planner: the diary's shortcut text goes through the clipboard into
// the focused field; with no diary selected nothing happens.

#include "OptionsFixture.h"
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
    // With a diary, Alt+2 appends the second shortcut text to "Gym " and leaves that text on the
    // clipboard. With the diary deselected, the field and the clipboard keep their contents.
    for (const Case& c :
         {Case{true, "Gym second text", "second text"}, Case{false, "Gym ", "before"}}) {
        SCOPED_TRACE(c.diary);
        {
            // The inner block ends the database object before session.LoadNames() runs.
            auto db = Open();
            ASSERT_TRUE(db->ReadConfig());
            db->config.SetShortcutText(0, "first text");
            db->config.SetShortcutText(1, "second text");
            ASSERT_TRUE(db->WriteConfig());
        }
        session.LoadNames();
        if (!c.diary) {
            session.Deselect();
        }
        // A known clipboard text shows whether the key press replaced it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        CQuillaDlgPlanner planner(session);
        planner.show();
        // The planner must be the active window for the key click to reach the focused edit.
        QApplication::setActiveWindow(&planner);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&planner));
        auto* edit = planner.Control<QLineEdit>(CQuillaDlgPlanner::kDescription);
        edit->setFocus();
        edit->setText(QStringLiteral("Gym "));
        QTest::keyClick(edit, Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(edit->text(), c.field);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
}

} // namespace
