/*
 * Tests `MainShortcutFilter` installed on the whole application. The fixture gives it a main
 * window that only records the command ids passed to `OnCommand`. In front sits an
 * application-modal dialog whose edit field has the focus and whose own `QShortcut` listens on F2.
 * `Press` clears the record, clicks one key into that edit and returns what reached the main
 * window. The tests cover four conditions: the key table while `app::MainShortcutsEnabled` is set,
 * keys outside it, the flag cleared, and a missing main window or a live
 * `app::ShortcutSuspension`.
 */
#include "shell/MainShortcutFilter.h"

#include "shell/CQuillaDlg.h"
#include "ShellScope.h"
#include "SkinFixture.h"
#include "skin/SkinLoader.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingMainWindow : public CQuillaDlg
{
public:
    // Returns true for every id, so the filter sees each command as handled, and the id is only
    // logged.
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return true;
    }
    std::vector<int> commands;
};

// The main window, the filter on the whole application, and a modal window in front with an
// edit field that has the focus and a shortcut of its own on F2.
class ShortcutTest : public ::testing::Test
{
protected:
    ShortcutTest()
    {
        // A skin must be loaded before the main window is built.
        m_fixture.WriteSkin("Test");
        SkinLoader(m_fixture.ProgramFolder()).LoadSkin("Test");
        m_main = std::make_unique<RecordingMainWindow>();
        m_filter.SetMainWindow(m_main.get());
        qApp->installEventFilter(&m_filter);

        m_modal.setWindowModality(Qt::ApplicationModal);
        // Parented to the dialog, which deletes it, so the raw pointer needs no cleanup.
        m_edit = new QLineEdit(&m_modal);
        auto* ownShortcut = new QShortcut(QKeySequence(Qt::Key_F2), &m_modal);
        // Counts activations of the dialog's own F2 so the tests can tell whether the filter took
        // the key first.
        QObject::connect(ownShortcut, &QShortcut::activated, [this] { ++m_ownShortcut; });
        m_main->show();
        m_modal.show();
        m_modal.activateWindow();
        // Key clicks are sent to `m_edit`, so the dialog must be the active window before the
        // focus is set.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_modal));
        m_edit->setFocus();
    }
    // Removes the filter from `qApp` before `m_filter` is destroyed, so later tests run without
    // it.
    ~ShortcutTest() override { qApp->removeEventFilter(&m_filter); }

    // The record is cleared first, so the result holds only the commands caused by this one key.
    std::vector<int> Press(QKeyCombination keys)
    {
        m_main->commands.clear();
        QTest::keyClick(m_edit, keys.key(), keys.keyboardModifiers());
        return m_main->commands;
    }

    // Declared first, so it is built before and destroyed after every other member.
    ShellScope m_scope;
    SkinFixture m_fixture;
    std::unique_ptr<RecordingMainWindow> m_main;
    MainShortcutFilter m_filter;
    QDialog m_modal;
    QLineEdit* m_edit = nullptr;
    int m_ownShortcut = 0;
};

} // namespace

TEST_F(ShortcutTest, WhileEnabled_TheTableKeysReachTheMainWindowFromAModalWindow)
{
    app::MainShortcutsEnabled = true;
    const struct
    {
        QKeyCombination keys;
        int command;
    } table[] = {
        {Qt::Key_F2, 2105},
        {Qt::Key_F3, 2106},
        {Qt::Key_F4, 2107},
        {Qt::Key_F5, 2108},
        {Qt::Key_F6, 2109},
        {Qt::Key_F7, 2110},
        {Qt::Key_F8, 2111},
        {Qt::ControlModifier | Qt::Key_F2, 3812},
        {Qt::ControlModifier | Qt::Key_F3, 3810},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(QKeySequence(row.keys).toString().toStdString());
        // Each table key must give exactly one command, the listed one.
        EXPECT_EQ(Press(row.keys), std::vector<int>{row.command});
    }
    EXPECT_EQ(m_ownShortcut, 0); // the main window's keys come first

    // Shift+F2, Alt+F3 and Ctrl+F4 show that modifiers must match a table row exactly, not just
    // the key.
    for (const QKeyCombination other :
         {QKeyCombination(Qt::Key_F1), QKeyCombination(Qt::Key_F9), Qt::ShiftModifier | Qt::Key_F2,
          Qt::AltModifier | Qt::Key_F3, Qt::ControlModifier | Qt::Key_F4,
          QKeyCombination(Qt::Key_A)}) {
        SCOPED_TRACE(QKeySequence(other).toString().toStdString());
        EXPECT_TRUE(Press(other).empty());
    }
    // Of these keys only A types text, so "a" shows that it passed through the filter to the edit.
    EXPECT_EQ(m_edit->text(), "a"); // keys outside the table reach the window as usual
}

TEST_F(ShortcutTest, WhileDisabledOrWithoutMainWindow_TheKeysDoNothingForIt)
{
    app::MainShortcutsEnabled = false;
    EXPECT_TRUE(Press(Qt::Key_F2).empty());
    EXPECT_TRUE(Press(Qt::Key_F8).empty());
    // Only the first F2 above reached the dialog's shortcut, F8 did not, hence the count of 1.
    EXPECT_EQ(m_ownShortcut, 1); // the focused window's own F2 works again

    app::MainShortcutsEnabled = true;
    // With no main window the filter has nowhere to send the key, even while enabled.
    m_filter.SetMainWindow(nullptr);
    EXPECT_TRUE(Press(Qt::Key_F3).empty());

    m_filter.SetMainWindow(m_main.get());
    {
        // A window that keeps the keys away while it exists.
        app::ShortcutSuspension passwordPrompt;
        EXPECT_TRUE(Press(Qt::Key_F4).empty());
    }
    // Once the suspension leaves scope, the same key maps to its command again.
    EXPECT_EQ(Press(Qt::Key_F4), std::vector<int>{2107});
}
