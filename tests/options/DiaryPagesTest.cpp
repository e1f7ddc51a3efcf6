// The five pages that customise the open diary: what they show, their resets and sliders,
// what "Save" stores in the configuration, and when the graph rows reach the graph settings.

#include "OptionsFixture.h"
#include "controls/CColorButton.h"
#include "controls/CCustomSliderCtrl.h"
#include "messages/SliderRangeEvent.h"
#include "options/CQuillaPPOptionsCustom.h"
#include "options/CQuillaPPOptionsCustom2.h"
#include "options/CQuillaPPOptionsCustom3.h"
#include "options/CQuillaPPOptionsNaming.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace quilla::platform;

namespace {

// Page indexes of the options sheet, in order, so kFibro is 5.
enum Tab { kGeneral, kNaming, kCustom, kCustom2, kCustom3, kFibro };

class DiaryPagesTest : public OptionsTest
{
protected:
    // Looks up the page at a tab and casts it to its own class; a wrong class is reported as a
    // failure.
    template <class Page> static Page& PageAt(CQuillaPSOptions& sheet, int tab)
    {
        auto* page = dynamic_cast<Page*>(sheet.Page(tab));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static QString Text(CCustomDialog& page, int id) { return page.Control<QLineEdit>(id)->text(); }
    static bool Enabled(CCustomDialog& page, int id) { return page.Item(id)->isEnabled(); }
    // Reads the stored configuration, lets the caller change it and writes it back. It runs before
    // MakeSheet, so the pages load the changed values. An ASSERT here returns only from this
    // helper, not from the test.
    void ChangeConfig(const std::function<void(DiaryConfig&)>& change)
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        change(db->config);
        ASSERT_TRUE(db->WriteConfig());
    }
};

// Each emptied name is shown as its default, and Save writes that default, so the store no longer
// holds an empty name. Value name 8 of the third choice shows as "combo 3 9" because its number is
// counted from one.
TEST_F(DiaryPagesTest, EmptyStoredNamesShowTheirDefaultAndSaveStoresIt)
{
    ChangeConfig([](DiaryConfig& c) {
        c.SetCaption(DiaryConfig::YesNo1, "");
        c.SetShortcutText(2, "");
        c.SetDiaryTypeName(3, "");
        c.SetCaption(DiaryConfig::Choice2, "");
        c.SetValueName(DiaryConfig::Choice3, 8, "");
    });
    auto sheet = MakeSheet();
    auto& custom = PageAt<CQuillaPPOptionsCustom>(*sheet, kCustom);
    auto& custom2 = PageAt<CQuillaPPOptionsCustom2>(*sheet, kCustom2);
    EXPECT_EQ(Text(custom, 2234), "Menstruus");
    EXPECT_EQ(Text(custom, 2243), "text for hotkey3");
    EXPECT_EQ(Text(custom, 2933), "E-mails");
    EXPECT_EQ(Text(custom2, 2231), "Combo 2");
    EXPECT_EQ(Text(custom2, 2229), "combo 3 9");
    Save(*sheet);
    const DiaryConfig c = Config();
    EXPECT_EQ(c.Caption(DiaryConfig::YesNo1), "Menstruus");
    EXPECT_EQ(c.ShortcutText(2), "text for hotkey3");
    EXPECT_EQ(c.DiaryTypeName(3), "E-mails");
    EXPECT_EQ(c.Caption(DiaryConfig::Choice2), "Combo 2");
    EXPECT_EQ(c.ValueName(DiaryConfig::Choice3, 8), "combo 3 9");
}

// Reset brings back its own page's default names, counts and bounds, but leaves print sizes and
// enable boxes as stored. Afterwards the three choice counts read 2, 4 and 6 and the spin bounds
// read -2 and +2, although they had been set to 9 and -3..3.
TEST_F(DiaryPagesTest, ResetsSetTheirTablesDefaultsAndKeepTheRest)
{
    ChangeConfig([](DiaryConfig& c) {
        c.SetDiaryTypeName(3, "Letters");
        c.SetCaption(DiaryConfig::YesNo2, "Run");
        c.SetEnabled(DiaryConfig::YesNo2, false);
        c.SetValueName(DiaryConfig::Shape, 2, "Meh");
        c.SetEnabled(DiaryConfig::Shape, false);
        c.SetChoiceCount(0, 9);
        c.SetEnabled(DiaryConfig::Choice1, true);
        c.SetSpinBounds(1, -3, 3);
    });
    // The print head size lives in the settings, outside the diary configuration, and neither the
    // resets nor Save move it from 14.
    SettingsStore::WriteSettingInt("Print Head Size", 14);
    auto sheet = MakeSheet();
    auto& naming = PageAt<CQuillaPPOptionsNaming>(*sheet, kNaming);
    auto& custom = PageAt<CQuillaPPOptionsCustom>(*sheet, kCustom);
    auto& custom2 = PageAt<CQuillaPPOptionsCustom2>(*sheet, kCustom2);
    auto& custom3 = PageAt<CQuillaPPOptionsCustom3>(*sheet, kCustom3);
    for (CCustomDialog* page :
         {static_cast<CCustomDialog*>(&naming), static_cast<CCustomDialog*>(&custom),
          static_cast<CCustomDialog*>(&custom2), static_cast<CCustomDialog*>(&custom3)}) {
        // kReset is declared by the shared base page class, so the same command resets each of the
        // four pages.
        page->Command(CQuillaPPOptionsDiaryPage::kReset);
    }
    EXPECT_EQ(Text(custom, 2933), "E-mail");
    EXPECT_EQ(Text(custom, 2235), "Copulation");
    EXPECT_TRUE(custom.IsChecked(2119));
    EXPECT_EQ(Text(custom, 2861), "14"); // sizes are not reset
    EXPECT_EQ(Text(naming, 2611), "Not well");
    EXPECT_FALSE(naming.IsChecked(2142)); // enables are not reset
    EXPECT_FALSE(Enabled(custom2, 2205)); // count 2
    EXPECT_FALSE(custom2.IsChecked(2120));
    EXPECT_EQ(custom3.ItemText(2787), "from -2 to +2");
    EXPECT_FALSE(Enabled(custom3, 2269 + 0));
    EXPECT_TRUE(Enabled(custom3, 2269 + 1));
    Save(*sheet);
    const DiaryConfig c = Config();
    EXPECT_EQ(c.DiaryTypeName(3), "E-mail");
    EXPECT_EQ(c.ValueName(DiaryConfig::Shape, 0), "Very sick");
    EXPECT_FALSE(c.Enabled(DiaryConfig::Shape));
    EXPECT_EQ(c.ChoiceCount(0), 2);
    EXPECT_EQ(c.ChoiceCount(1), 4);
    EXPECT_EQ(c.ChoiceCount(2), 6);
    EXPECT_EQ(c.SpinLow(1), -2);
    EXPECT_EQ(c.SpinHigh(1), 2);
    EXPECT_EQ(SettingsStore::ReadSettingInt("Print Head Size"), 14);
    // A new diary still has "E-mails".
    EXPECT_EQ(DiaryConfig().DiaryTypeName(3), "");
    DiaryConfig fresh;
    fresh.ApplyDefaults();
    EXPECT_EQ(fresh.DiaryTypeName(3), "E-mails");
}

// The count starts at 2 and one key step raises it to 3, so name fields 2203 to 2205 are enabled
// and the other six are disabled. Save still stores all nine names, including the disabled ninth
// and the untouched default of the fourth.
TEST_F(DiaryPagesTest, CountSliderEnablesThatManyNamesAndSaveStoresAllNine)
{
    auto sheet = MakeSheet();
    ShowPage(*sheet, kCustom2);
    auto& page = PageAt<CQuillaPPOptionsCustom2>(*sheet, kCustom2);
    page.Control<QLineEdit>(2211)->setText("Ninth");
    auto* slider = page.Control<QSlider>(2615);
    slider->setFocus();
    slider->setValue(2);
    QTest::keyClick(slider, Qt::Key_Down); // one step towards 9
    EXPECT_EQ(slider->value(), 3);
    for (int id = 2203; id <= 2211; ++id) {
        EXPECT_EQ(Enabled(page, id), id <= 2205) << id;
    }
    Save(*sheet);
    const DiaryConfig c = Config();
    EXPECT_EQ(c.ChoiceCount(0), 3);
    EXPECT_EQ(c.ValueName(DiaryConfig::Choice1, 8), "Ninth");
    EXPECT_EQ(c.ValueName(DiaryConfig::Choice1, 3), "combo 1 4");
}

// Slider positions 0 to 6 stand for -3 to +3, where position p means p - 3. The range runs between
// the two positions in either order, so 5 then 2 gives -1 to +2, and only the name fields inside
// the range stay enabled.
TEST_F(DiaryPagesTest, ARangeSelectedOnASpinSliderSetsLabelNamesAndBounds)
{
    struct Case
    {
        int from, to;
        const char* label;
        int low, high;
    };
    for (const Case& c : {Case{5, 2, "from -1 to +2", -1, 2}, Case{0, 6, "from -3 to +3", -3, 3},
                          Case{3, 6, "from +0 to +3", 0, 3}}) {
        SCOPED_TRACE(c.label);
        auto sheet = MakeSheet();
        ShowPage(*sheet, kCustom3);
        auto& page = PageAt<CQuillaPPOptionsCustom3>(*sheet, kCustom3);
        auto* slider = page.Control<CCustomSliderCtrl>(2618);
        // The thumb goes to the first position, then Shift drags the range to the other.
        slider->setFocus();
        // Each walk is capped at seven presses, one more than the six steps across, so a slider
        // that does not move cannot loop forever. The ASSERT after the walks then catches that
        // case.
        for (int step = 0; step < 7 && slider->value() != c.from; ++step) {
            QTest::keyClick(slider, slider->value() < c.from ? Qt::Key_Right : Qt::Key_Left);
        }
        for (int step = 0; step < 7 && slider->value() != c.to; ++step) {
            QTest::keyClick(slider, slider->value() < c.to ? Qt::Key_Right : Qt::Key_Left,
                            Qt::ShiftModifier);
        }
        ASSERT_EQ(slider->value(), c.to);
        // Lets queued events reach the page before the label is read.
        QApplication::processEvents();
        EXPECT_EQ(page.ItemText(2786), c.label);
        for (int p = 0; p < 7; ++p) {
            EXPECT_EQ(Enabled(page, 2262 + p), p - 3 >= c.low && p - 3 <= c.high) << p;
        }
        // A range from another control changes nothing.
        QApplication::sendEvent(&page, new SliderRangeEvent(0, 6, 2615));
        EXPECT_EQ(page.ItemText(2786), c.label);
        Save(*sheet);
        const DiaryConfig config = Config();
        EXPECT_EQ(config.SpinLow(0), c.low);
        EXPECT_EQ(config.SpinHigh(0), c.high);
    }
}

// A colour changed on a page is stored when that page is left, even if "Discard" ends the
// sheet; changed on the page in front when "Discard" is pressed it is lost.
TEST_F(DiaryPagesTest, AColourIsKeptByDiscardOnlyWhenItsPageWasLeft)
{
    struct Case
    {
        const char* name;
        int tab;
        int button;
        int series;
        bool leaveFirst;
        bool kept;
    };
    const QColor picked(12, 34, 56);
    for (const Case& c : {Case{"mood, left for Custom", kNaming, 2849, 0, true, true},
                          Case{"yes/no 1, in front", kCustom, 2891, 4, false, false},
                          Case{"choice 2, left", kCustom2, 2888, 15, true, true}}) {
        SCOPED_TRACE(c.name);
        // The colour lives in the graph settings, so the configuration bytes are taken as well;
        // they must come through Discard unchanged in every case.
        const std::uint32_t before = Graph().DiarySeries(c.series).colour;
        const auto configBefore = Config().bytes;
        auto sheet = MakeSheet();
        ShowPage(*sheet, c.tab);
        sheet->Page(c.tab)->Control<CColorButton>(c.button)->SetColour(picked);
        if (c.leaveFirst) {
            // Moves to a page other than the one in front.
            ShowPage(*sheet, kCustom == c.tab ? kNaming : kCustom);
        }
        Discard(*sheet);
        const std::uint32_t after = Graph().DiarySeries(c.series).colour;
        EXPECT_EQ(after, c.kept ? QuillaRgb(12, 34, 56) : before);
        EXPECT_EQ(Config().bytes, configBefore);
    }
}

// Save writes the changed dream row and the background to the graph settings. The untouched diary
// row 0 and fibro row 3 must come back exactly as before.
TEST_F(DiaryPagesTest, GraphRowsAndBackgroundAreStoredOnSaveAndTheRestIsKept)
{
    auto sheet = MakeSheet();
    ShowPage(*sheet, kNaming);
    auto& naming = PageAt<CQuillaPPOptionsNaming>(*sheet, kNaming);
    naming.SetChecked(2883, false);                                 // dream not visible
    naming.Control<QComboBox>(2884)->setCurrentIndex(2);            // drawn as points
    naming.Control<QLineEdit>(2885)->setText("5");                  // width 5
    naming.Control<CColorButton>(2853)->SetColour(QColor(1, 2, 3)); // background
    const GraphConfig before = Graph();
    Save(*sheet);
    const GraphConfig after = Graph();
    const SeriesStyle dream = after.DiarySeries(1);
    EXPECT_FALSE(dream.visible);
    EXPECT_EQ(dream.type, SeriesStyle::Point);
    EXPECT_EQ(dream.width, 5);
    EXPECT_EQ(after.Background(), QuillaRgb(1, 2, 3));
    EXPECT_EQ(after.DiarySeries(0), before.DiarySeries(0));
    EXPECT_EQ(after.FibroSeries(3), before.FibroSeries(3));
}

// A width of 9 is outside 1 to 7, so leaving the page is refused: the page stays in front and one
// message names the range.
TEST_F(DiaryPagesTest, AWidthOutsideOneToSevenIsRefusedAndNotStored)
{
    auto sheet = MakeSheet();
    ShowPage(*sheet, kFibro);
    auto* page = sheet->Page(kFibro);
    page->Control<QLineEdit>(2896)->setText("9"); // OPL Morning's width
    page->SetChecked(2893, true);
    ShowPage(*sheet, kNaming);
    EXPECT_EQ(sheet->ActiveIndex(), kFibro);
    EXPECT_THAT(Messages(), ::testing::ElementsAre("Please enter an integer between 1 and 7."));
    // The rest of the row is stored all the same; the width keeps the stored one.
    EXPECT_TRUE(Graph().FibroSeries(0).visible);
    EXPECT_EQ(Graph().FibroSeries(0).width, 1);
}

// The picked head font reaches the settings at once. The typed size 18 is not written, so after
// Discard the size still reads 10.
TEST_F(DiaryPagesTest, APickedPrintFontIsWrittenAtOnceAndKeptAfterDiscard)
{
    auto sheet = MakeSheet();
    ShowPage(*sheet, kCustom);
    auto& page = PageAt<CQuillaPPOptionsCustom>(*sheet, kCustom);
    auto* head = page.Control<QComboBox>(CQuillaPPOptionsCustom::kHeadFont);
    EXPECT_EQ(head->currentText(), "Arial");
    head->setFocus();
    QTest::keyClick(head, Qt::Key_Down); // the next font, as the user picks it
    const QString picked = head->currentText();
    EXPECT_EQ(picked, "Courier New");
    page.Control<QLineEdit>(CQuillaPPOptionsCustom::kHeadSize)->setText("18");
    Discard(*sheet);
    EXPECT_EQ(SettingsStore::ReadSettingString("Print Head Font"), picked);
    EXPECT_EQ(SettingsStore::ReadSettingInt("Print Head Size"), 10);
}

// The edit's own length limit is lifted, so the page's check, run when the page is left, is what
// refuses the text. Fifteen sevens exceed 14 characters, and "77" is above 20.
TEST_F(DiaryPagesTest, NamesLongerThanTheirFieldsAreRefused)
{
    struct Case
    {
        int tab, id;
        int length;
        const char* prompt;
    };
    for (const Case& c : {Case{kNaming, 2339, 15, "Please enter no more than 14 characters."},
                          Case{kCustom, 2861, 2, "Please enter an integer between 8 and 20."}}) {
        // The seam is cleared for each case, so the expected message is the only one seen.
        MessageBox::ClearSeam();
        auto sheet = MakeSheet();
        ShowPage(*sheet, c.tab);
        auto* edit = sheet->Page(c.tab)->Control<QLineEdit>(c.id);
        edit->setMaxLength(100);
        edit->setText(QString(c.length, QLatin1Char('7')));
        ShowPage(*sheet, kGeneral);
        EXPECT_EQ(sheet->ActiveIndex(), c.tab);
        EXPECT_THAT(Messages(), ::testing::ElementsAre(c.prompt));
    }
}

// The whole stored record is compared byte for byte, so only the three changed fields may differ
// from the record read before.
TEST_F(DiaryPagesTest, SaveStoresEveryPagesValuesAndNothingElseOfTheRecord)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    const DiaryConfig before = db->config;
    auto sheet = MakeSheet();
    auto& naming = PageAt<CQuillaPPOptionsNaming>(*sheet, kNaming);
    auto& custom = PageAt<CQuillaPPOptionsCustom>(*sheet, kCustom);
    // Each page is brought to the front before its field is changed.
    ShowPage(*sheet, kNaming);
    naming.Control<QLineEdit>(2341)->setText("Blue");
    ShowPage(*sheet, kCustom);
    custom.Control<QLineEdit>(2242)->setText("second text");
    custom.SetChecked(2134, true); // real 2 enabled
    Save(*sheet);
    DiaryConfig expected = before;
    expected.SetValueName(DiaryConfig::Mood, 2, "Blue");
    expected.SetShortcutText(1, "second text");
    expected.SetEnabled(DiaryConfig::Real2, true);
    EXPECT_EQ(Config().bytes, expected.bytes);
}

TEST_F(DiaryPagesTest, AnUnreadableConfigurationIsNotOverwrittenWithEmptyValues)
{
    // The configuration is a folder: it cannot be read, and "Save" must not write the empty
    // page values over it.
    const std::string config = Open()->CompanionPath('c');
    // The stored file is removed and a folder is made at its path, so the sheet's read of the
    // configuration fails.
    std::remove(config.c_str());
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    auto sheet = MakeSheet();
    EXPECT_THAT(Messages(), ::testing::Contains("Unable to read the configuration file!"));
    Save(*sheet);
    // The sheet still closes as accepted.
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    struct stat info
    {
    };
    // The path is still a folder, so no file was written in its place.
    ASSERT_EQ(::stat(config.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

} // namespace
