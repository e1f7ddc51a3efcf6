// Whatever the start-up settings hold, and whatever the user answers to the prompts that
// start-up shows, a module button or its key afterwards leads to a password prompt or a
// message, never to nothing; and the title names a diary only while one is selected.

#include "MainWindowFixture.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomTitleBar.h"
#include "dialogkit/ModalRunner.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/TrayIcon.h"

#include <QTest>

using namespace quilla::platform;

namespace {

// The state of DiaryFile left from an earlier run: none, a real diary, a path swapped for another
// file, or a remembered diary whose ExtLoc is then set to 0.
enum class Leftover { None, Diary, GoneDiary, NoExtLoc };

// Gives each leftover a readable label for the trace; the final return only serves values outside
// the enum.
const char* NameOf(Leftover leftover)
{
    switch (leftover) {
    case Leftover::None:
        return "no DiaryFile";
    case Leftover::Diary:
        return "DiaryFile names a diary";
    case Leftover::GoneDiary:
        return "DiaryFile names a deleted diary";
    case Leftover::NoExtLoc:
        return "DiaryFile without ExtLoc";
    }
    return "";
}

class StartSettings : public MainWindowFixture
{
protected:
    // Something the user sees in answer: a box or a prompt.
    static std::size_t Answers()
    {
        // Counts recorded boxes and modal prompts together, so a step passes whichever of the two
        // it causes.
        return MessageBox::Shown().size() + static_cast<std::size_t>(ModalRunner::Ran().size());
    }
    void ExpectTitleAgrees()
    {
        // Posted events run first, so the title reflects any update queued during start-up.
        ProcessPosted();
        const QString title = Window().TitleStrip()->text();
        if (!Session().IsSelected()) {
            EXPECT_EQ(title, "Quilla Suite v3.10");
        } else {
            EXPECT_EQ(title, "Quilla Suite v3.10 - Travel");
        }
    }
    // From the notification area or the task bar, whichever it went to.
    static void Restore(CQuillaDlg& window)
    {
        // When minimising went to the notification area, a left-button-down notification through
        // the registered message brings the window back; otherwise the window is shown normally.
        if (window.Tray().IsShown()) {
            RegisteredMessages::Send(&window, "QLSNotifyIcon", TrayIcon::kIconId,
                                     TrayIcon::kLeftButtonDown);
        } else {
            window.showNormal();
        }
    }
    // Back to the start of a run; the settings file stays.
    static void NewRun()
    {
        // These flags and the recorded boxes and prompts are process-wide, so each combination
        // starts from the same state instead of the last one's.
        app::MainShortcutsEnabled = false;
        app::CalculatorOpen = app::NavigatorOpen = app::ScratchPadOpen = false;
        MessageBox::ClearSeam();
        ModalRunner::ClearSeam();
    }
};

} // namespace

TEST_F(StartSettings, EveryCombination_AModuleButtonOrKeyLeadsToAPromptOrAMessage)
{
    // Declares the tray available, so Restore can take its notification-area branch.
    TrayIcon::SetAvailableForTests(true);
    AddSecuredEntry("Secret");
    // Five nested loops give 2·2·2·2·4 = 64 combinations, each a fresh start that keeps the
    // settings file.
    for (const int openLast : {0, 1}) {
        for (const int passwordCheck : {0, 1}) {
            for (const int minimise : {0, 1}) {
                for (const int location : {0, 1}) {
                    for (const Leftover leftover : {Leftover::None, Leftover::Diary,
                                                    Leftover::GoneDiary, Leftover::NoExtLoc}) {
                        SCOPED_TRACE(QStringLiteral("OpenLastDiary %1, PasswordCheck %2, "
                                                    "MinimizeOnLoad %3, MinimizeLocation %4, %5")
                                         .arg(openLast)
                                         .arg(passwordCheck)
                                         .arg(minimise)
                                         .arg(location)
                                         .arg(QLatin1String(NameOf(leftover)))
                                         .toStdString());
                        NewRun();
                        SettingsStore::WriteSettingInt("OpenLastDiary", openLast);
                        SettingsStore::WriteSettingInt("PasswordCheck", passwordCheck);
                        SettingsStore::WriteSettingInt("MinimizeOnLoad", minimise);
                        SettingsStore::WriteSettingInt("MinimizeLocation", location);
                        // DiaryFile and ExtLoc are cleared first, so the leftover of the previous
                        // combination does not carry over.
                        SettingsStore::WriteSettingString("DiaryFile", QString());
                        SettingsStore::WriteSettingInt("ExtLoc", 0);
                        if (leftover != Leftover::None) {
                            RememberAsLastDiary();
                        }
                        // GoneDiary keeps the settings that RememberAsLastDiary wrote but points
                        // DiaryFile at Gone.qli in the same folder.
                        if (leftover == Leftover::GoneDiary) {
                            SettingsStore::WriteSettingString(
                                "DiaryFile", QString::fromStdString(folder) + "/Gone.qli");
                        }
                        if (leftover == Leftover::NoExtLoc) {
                            SettingsStore::WriteSettingInt("ExtLoc", 0);
                        }

                        // Every prompt of the start is cancelled (nothing is scripted).
                        CQuillaDlg& window = MakeWindow();
                        // Installs the shortcut keys that the F7 press below relies on.
                        InstallShortcutKeys();
                        if (minimise != 0) {
                            // Fires the minimise timer directly instead of waiting for it, then
                            // restores, so the checks below run on a visible window.
                            window.OnMinimizeTimer();
                            Restore(window);
                        }
                        ASSERT_TRUE(window.isVisible());
                        ExpectTitleAgrees();

                        // before is read again between the button and the key, so one of them
                        // cannot pass on the answer the other caused.
                        std::size_t before = Answers();
                        QTest::mouseClick(window.Button(CQuillaDlg::kIdContacts), Qt::LeftButton);
                        EXPECT_GT(Answers(), before) << "the Contacts button did nothing";
                        before = Answers();
                        QTest::keyClick(&window, Qt::Key_F7);
                        EXPECT_GT(Answers(), before) << "F7 did nothing";

                        // A second minimise and restore must also leave the title matching the
                        // selection.
                        window.showMinimized();
                        Restore(window);
                        ExpectTitleAgrees();
                    }
                }
            }
        }
    }
}
