/*
 * Drives the upgrader dialog through its Start and Exit buttons on the fixture's old diary, with
 * the file dialog and the message box replaced by lambdas so no real window blocks the test.
 * Prepare installs a chooser that returns a fixed path and a teller that appends each message to
 * told, so every test reads from that vector what the dialog would have shown. The tests cover a
 * conversion and the refused second run, a cancelled choice, and that every control is named and
 * reachable by Tab.
 */
#include "upgrader/CQuillaDlgUpgrader.h"

#include "AccessibilityAudit.h"
#include "OldDiaryFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

namespace {

// One message the dialog would have shown, as captured by the teller that Prepare installs.
struct Told
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

} // namespace

class CQuillaDlgUpgraderTest : public OldDiaryTest
{
protected:
    // Call this before any button is clicked. An empty chosen path plays the part of a cancelled
    // file dialog.
    void Prepare(CQuillaDlgUpgrader& window, const QString& chosen)
    {
        window.SetFileChooser([chosen](QWidget*) { return chosen; });
        window.SetTeller(
            [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) {
                told.push_back({icon, title, text});
            });
    }
    // Filled in call order, so told[0] is the first message shown.
    std::vector<Told> told;
};

TEST_F(CQuillaDlgUpgraderTest, StartConvertsTheChosenDiaryAndRefusesItTheSecondTime)
{
    MakeOldDiary();
    CQuillaDlgUpgrader window;
    EXPECT_EQ(window.windowTitle(), "Convert v3.x to v3.10");
    Prepare(window, QString::fromStdString(indexPath));
    window.show();
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, QMessageBox::Information);
    EXPECT_EQ(told[0].title, "All done!");
    EXPECT_EQ(told[0].text, "Converted 3 diary entries!\n\nYou may now exit.");
    // 1260 bytes is three records of 420 bytes each in the current layout.
    EXPECT_EQ(ReadBytes(indexPath).size(), 1260u);

    // The snapshot is taken after the first run, so the second click is shown to change no file at
    // all.
    const auto converted = Snapshot(folder);
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(told[1].text.contains("already in the version 3.10 format"))
        << told[1].text.toStdString();
    EXPECT_EQ(Snapshot(folder), converted);
}

TEST_F(CQuillaDlgUpgraderTest, CancellingTheFileDialogDoesNothingAndExitCloses)
{
    MakeOldDiary();
    const auto before = Snapshot(folder);
    CQuillaDlgUpgrader window;
    Prepare(window, QString());
    window.show();
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Snapshot(folder), before);
    // The spy is made before the click because it only counts emissions that happen after it
    // exists.
    QSignalSpy rejected(&window, &QDialog::rejected);
    QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(CQuillaDlgUpgraderTest, EveryControlIsNamedAndReachedByTab)
{
    CQuillaDlgUpgrader window;
    window.show();
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(&window), ::testing::IsEmpty());
    const QList<QWidget*> chain = AccessibilityAudit::TabChain(&window);
    EXPECT_TRUE(chain.contains(window.StartButton()));
    EXPECT_TRUE(chain.contains(window.ExitButton()));
}
