// The sheet's frame and its general page: which pages it has, the boxes that follow each
// other, the days edit, the test sound, and what "Save" and "Discard" write.

#include "AccessibilityAudit.h"
#include "OptionsFixture.h"
#include "appstate/AppState.h"
#include "controls/CCustomButton.h"
#include "options/CQuillaPPOptionsGeneral.h"
#include "platform/AppIdentity.h"
#include "platform/Attention.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

using namespace quilla::platform;
using General = CQuillaPPOptionsGeneral;

namespace {

// Adds to the options fixture a click on a control by its id and a wave file written into the
// test's folder for the sound tests.
class GeneralPageTest : public OptionsTest
{
protected:
    // Goes through click() rather than setting the checked state, so the page's handlers for a
    // click run as they would for the user.
    static void Click(General& page, int id) { page.Control<QAbstractButton>(id)->click(); }

    // A short silent PCM wave file.
    std::string WaveFile()
    {
        // Builds a RIFF/WAVE header for 16-bit mono PCM by hand, little-endian, followed by
        // silence.
        const std::string path = folder + "/ding.wav";
        QByteArray data;
        // Appends v as four little-endian bytes, the way every RIFF size and rate field is stored;
        // u16 below does the same in two bytes.
        const auto u32 = [&data](quint32 v) {
            for (int i = 0; i < 4; ++i) {
                data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
            }
        };
        const auto u16 = [&data](quint16 v) {
            data.append(static_cast<char>(v & 0xFF));
            data.append(static_cast<char>(v >> 8));
        };
        // 800 samples at 8000 per second last 0.1 s. At 2 bytes each the data chunk is 1600 bytes,
        // and the RIFF size is 36 + 1600 = 1636, the 36 covering "WAVE", the whole fmt chunk and
        // the data chunk's own header.
        const quint32 samples = 800;
        data.append("RIFF");
        u32(36 + samples * 2);
        data.append("WAVEfmt ");
        // The fmt chunk is 16 bytes: format 1 (PCM), 1 channel, 8000 samples per second, 16000
        // bytes per second (8000 × 2), 2 bytes per block and 16 bits per sample.
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        data.append("data");
        u32(samples * 2);
        // Every sample is zero, so playing the file is silent.
        data.append(QByteArray(static_cast<int>(samples * 2), '\0'));
        WriteBytes(path, data.toStdString());
        return path;
    }
};

// Deselecting before the sheet is built leaves no open diary, so only the general page is made and
// one informational, task-modal box explains why.
TEST_F(GeneralPageTest, WithoutADiaryTheSheetHasTheGeneralPageAloneAndSaysWhy)
{
    session.Deselect();
    auto sheet = MakeSheet();
    EXPECT_EQ(sheet->PageCount(), 1);
    EXPECT_EQ(sheet->ActivePage(), sheet->General());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessageBox& box = MessageBox::Shown().front();
    EXPECT_EQ(box.text, "You don't have a diary open, so you can only change general options. "
                        "Once you open or create a diary, you will have access to all options "
                        "available!");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.caption, AppIdentity::AppTitle());
    EXPECT_TRUE(box.taskModal);
}

// With the fixture's diary open, the sheet has its six pages in tab order and opens on the general
// page. It renames OK and Cancel, hides Help, keeps the main window's shortcuts off while it is
// shown, and shows no message.
TEST_F(GeneralPageTest, WithADiaryTheSixPagesOpenWithTheGeneralPageInFrontAndSaveAndDiscard)
{
    auto sheet = MakeSheet();
    ASSERT_EQ(sheet->PageCount(), 6);
    QStringList captions;
    for (int i = 0; i < sheet->PageCount(); ++i) {
        captions << sheet->Page(i)->Caption();
    }
    EXPECT_EQ(captions,
              QStringList({"General", "Naming Conventions",
                           "Custom Controls / Shortcuts / Diary Type Names / Printing",
                           "Custom Controls 2", "Custom Controls 3", "Fibromyalgia Graph"}));
    EXPECT_EQ(sheet->ActivePage(), sheet->General());
    EXPECT_EQ(sheet->Button(CCustomPropertySheet::kOK)->text(), "Save");
    EXPECT_EQ(sheet->Button(CCustomPropertySheet::kCancel)->text(), "Discard");
    EXPECT_TRUE(sheet->Button(CCustomPropertySheet::kHelp)->isHidden());
    EXPECT_FALSE(app::MainShortcutsEnabled);
    EXPECT_TRUE(Messages().isEmpty());
}

// Each step clicks one control and then reads both boxes.
TEST_F(GeneralPageTest, MinimizeOnLoadAndTheImmediatePasswordCheckExcludeEachOther)
{
    // click is the control clicked; the two flags are the expected states of the minimize box and
    // the check-on-activation button after that click.
    struct Step
    {
        int click;
        bool minimizeOnLoad;
        bool onFirstActivation;
    };
    // The steps run in order on one sheet, so each expected state follows from the state the step
    // above left behind.
    const Step steps[] = {
        {General::kMinimizeOnLoad, true, true},     // ticking it asks on first activation
        {General::kCheckImmediately, false, false}, // asking at once unticks it
        {General::kCheckOnActivation, false, true}, // the other way leaves it unticked
        {General::kMinimizeOnLoad, true, true},
        {General::kMinimizeOnLoad, false, true}, // unticking changes nothing else
    };
    auto sheet = MakeSheet();
    General& page = *sheet->General();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        Click(page, step.click);
        EXPECT_EQ(page.IsChecked(General::kMinimizeOnLoad), step.minimizeOnLoad);
        EXPECT_EQ(page.IsChecked(General::kCheckOnActivation), step.onFirstActivation);
        // The two password-check buttons act as a pair with exactly one checked, so the immediate
        // one is always the opposite of the on-activation one.
        EXPECT_NE(page.IsChecked(General::kCheckImmediately), step.onFirstActivation);
    }
    // The last step leaves minimize-on-load unticked and the check on first activation, which Save
    // stores as 0 and 1.
    Save(*sheet);
    EXPECT_EQ(SettingsStore::ReadSettingInt("MinimizeOnLoad"), 0);
    EXPECT_EQ(SettingsStore::ReadSettingInt("PasswordCheck"), 1);
}

TEST_F(GeneralPageTest, TheDisabledDaysEditKeepsItsValueAndSaveStoresIt)
{
    // RemindersShow 1 makes the days edit start enabled. Choosing only-today then disables the
    // edit and its label, yet the typed 45 is still what Save writes, while RemindersShow turns to
    // 0.
    SettingsStore::WriteSettingInt("RemindersShow", 1);
    SettingsStore::WriteSettingInt("RemindersDays", 30);
    auto sheet = MakeSheet();
    General& page = *sheet->General();
    EXPECT_TRUE(page.Item(General::kDays)->isEnabled());
    page.SetItemText(General::kDays, "45");
    Click(page, General::kOnlyToday);
    EXPECT_FALSE(page.Item(General::kDays)->isEnabled());
    EXPECT_FALSE(page.Item(General::kDaysLabel)->isEnabled());
    Save(*sheet);
    EXPECT_EQ(SettingsStore::ReadSettingInt("RemindersShow"), 0);
    EXPECT_EQ(SettingsStore::ReadSettingInt("RemindersDays"), 45);
}

TEST_F(GeneralPageTest, DaysOutsideOneTo355AreRefusedAndTheSheetStaysOpen)
{
    // 0 and 356 sit just outside the accepted range; the empty and the non-numeric texts are
    // refused with the same message.
    for (const char* days : {"0", "356", "", "x"}) {
        SCOPED_TRACE(days);
        // The message seam and the sheet are fresh each round, so Messages() holds only this
        // round's refusal.
        MessageBox::ClearSeam();
        auto sheet = MakeSheet();
        General& page = *sheet->General();
        Click(page, General::kDaysBefore);
        page.SetItemText(General::kDays, days);
        Save(*sheet);
        // A refused value leaves the sheet not accepted, so the fixture's Save stores nothing and
        // RemindersShow keeps 0.
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        EXPECT_THAT(Messages(),
                    ::testing::ElementsAre("Please enter an integer between 1 and 355."));
        EXPECT_EQ(SettingsStore::ReadSettingInt("RemindersShow"), 0);
    }
}

TEST_F(GeneralPageTest, TestBeepsUnlessPlayWavIsChosenWhateverFileIsChosen)
{
    const std::string wave = WaveFile();
    struct Case
    {
        int sound;
        int beeps;
        std::size_t plays;
    };
    // Both cases pick the same wave file first, so the sound choice is the only difference: kBeep
    // gives one beep and no play request, kPlayWav one background play of that file and no beep.
    for (const Case& c : {Case{General::kBeep, 1, 0}, Case{General::kPlayWav, 0, 1}}) {
        SCOPED_TRACE(c.sound);
        Attention::ClearSeam();
        SoundPlayer::ClearSeam();
        auto sheet = MakeSheet();
        General& page = *sheet->General();
        // The queued path is what the file dialog seam returns to the next request, so the choose
        // button fills the path edit without a real dialog.
        FileDialog::QueueChoice(QString::fromStdString(wave));
        Click(page, General::kChooseWav);
        EXPECT_EQ(page.ItemText(General::kWavePath), QString::fromStdString(wave));
        Click(page, c.sound);
        Click(page, General::kTest);
        EXPECT_EQ(Attention::Beeps(), c.beeps);
        ASSERT_EQ(SoundPlayer::Requests().size(), c.plays);
        if (c.plays == 1) {
            EXPECT_EQ(SoundPlayer::Requests()[0].path, QString::fromStdString(wave));
            EXPECT_EQ(SoundPlayer::Requests()[0].mode, SoundPlayer::Mode::Background);
        }
    }
    // The file dialog seam is not cleared between cases, so back() is the second case's request.
    const auto& asked = FileDialog::Requests().back().request;
    EXPECT_EQ(asked.title, "Specify WAVE sound file");
    EXPECT_EQ(asked.filter, "WAVE sound files (*.wav)|*.wav||");
    EXPECT_TRUE(asked.mustExist);
}

TEST_F(GeneralPageTest, SaveWritesEveryBoxAndDiscardWritesNothing)
{
    // Each id is clicked once on a fresh sheet. In the Save pass every setting named below must
    // end up different from its stored value before, so the clicks together have to flip each of
    // them.
    const int boxes[] = {General::kLoadAtStartup,
                         General::kMinimizeOnLoad,
                         General::kOpenLastDiary,
                         General::kShowReminders,
                         General::kAlwaysOnTop,
                         General::kAfterRestore,
                         General::kRandomSkin,
                         General::kTipsOnStartup,
                         2126,
                         2130,
                         2128,
                         2125,
                         2129,
                         2127};
    const char* const settings[] = {"LoadAtWinStartup",    "MinimizeOnLoad",  "OpenLastDiary",
                                    "ShowReminderOnStart", "AlwaysOnTop",     "afterRestore",
                                    "randomSkin",          "TipsStartup",     "deleteEntry",
                                    "deleteReminder",      "deletePlanner",   "deleteContacts",
                                    "deleteRecipe",        "deleteIngredient"};
    // The values are read once, before both passes; that only holds because the Discard pass runs
    // first and leaves every file as it was.
    std::vector<int> before;
    for (const char* name : settings) {
        before.push_back(SettingsStore::ReadSettingInt(name));
    }
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Discard");
        const auto files = Everything();
        auto sheet = MakeSheet();
        General& page = *sheet->General();
        for (int id : boxes) {
            Click(page, id);
        }
        // These two buttons and the combo box are checked against exact stored values after Save,
        // not just for a change.
        Click(page, General::kExitMinimize);
        Click(page, General::kMinimizeToTray);
        page.Control<QComboBox>(General::kFirstShow)->setCurrentIndex(4);
        if (!save) {
            // A page visited and left, then "Discard": still nothing.
            ShowPage(*sheet, 2);
            ShowPage(*sheet, 0);
            Discard(*sheet);
            // Everything() compares the contents of the settings file and of every diary file with
            // the copy taken before the sheet was built.
            EXPECT_EQ(Everything(), files);
            continue;
        }
        Save(*sheet);
        for (std::size_t i = 0; i < std::size(settings); ++i) {
            EXPECT_NE(SettingsStore::ReadSettingInt(settings[i]), before[i]) << settings[i];
        }
        EXPECT_EQ(SettingsStore::ReadSettingInt("ExitOption"), 1);
        EXPECT_EQ(SettingsStore::ReadSettingInt("MinimizeLocation"), 1);
        EXPECT_EQ(SettingsStore::ReadSettingInt("FirstShow"), 4);
    }
}

// Even opening and closing the sheet, with no control touched, must not write the settings file or
// any diary file.
TEST_F(GeneralPageTest, OpeningAndDiscardingAtOnceWritesNothing)
{
    const auto files = Everything();
    auto sheet = MakeSheet();
    Discard(*sheet);
    EXPECT_EQ(Everything(), files);
}

TEST_F(GeneralPageTest, TheStartupBoxNamesTheDesktopSession)
{
    // The variable is saved so it can be put back. With a colon-separated value the text names
    // GNOME, and with no variable it gives the generic wording.
    const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    EXPECT_EQ(General::StartupText(), "Load at GNOME login");
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(General::StartupText(), "Load at desktop login");
    // An empty saved value is treated as absent, so the variable is then left unset.
    if (!before.isEmpty()) {
        qputenv("XDG_CURRENT_DESKTOP", before);
    }
}

// Every control of every page has a name and Tab reaches every one that takes the focus.
TEST_F(GeneralPageTest, EveryPageIsNamedAndReachableByKeyboard)
{
    auto sheet = MakeSheet();
    // The sheet is made the active window and waited for, so keyboard focus and Tab traversal act
    // on it.
    QApplication::setActiveWindow(sheet.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    for (int i = 0; i < sheet->PageCount(); ++i) {
        // Pages are shown one at a time, and each is audited while it is the one in front.
        ShowPage(*sheet, i);
        CCustomPropertyPage* page = sheet->Page(i);
        SCOPED_TRACE(page->Caption().toStdString());
        EXPECT_THAT(AccessibilityAudit::UnnamedControls(sheet.get()), ::testing::IsEmpty());
        const QList<QWidget*> chain = AccessibilityAudit::TabChain(sheet.get(), 400);
        // Only widgets the user could Tab to must be in the chain: visible on the page, enabled,
        // taking Tab focus, with no focus proxy, not a child of a line edit, and placed directly
        // on the page.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                w->focusProxy() == nullptr && qobject_cast<QLineEdit*>(w->parent()) == nullptr &&
                w->parentWidget() == page) {
                EXPECT_TRUE(chain.contains(w))
                    << w->metaObject()->className() << " " << w->accessibleName().toStdString();
            }
        }
    }
}

} // namespace
