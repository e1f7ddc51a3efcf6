// The entry editor and its three pages, run from the entries list.

#include "EntriesTest.h"
#include "appstate/AppState.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "entries/CQuillaPPBody.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPParams.h"
#include "entries/DamagedTextNotice.h"
#include "entries/ParameterList.h"
#include "platform/AddressOpener.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "richtext/RichText.h"
#include "richtext/TextCheck.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using quilla::platform::MessageBox;
using quilla::platform::SettingsStore;

namespace {

CCustomRichEdit* Text(CQuillaPDAvari& e)
{
    return e.DiaryPage()->TextEdit();
}

void Type(CQuillaPDAvari& e, const QString& text)
{
    // The cursor moves to the end so that typed text is appended to whatever the type already
    // shows instead of landing at the old cursor position.
    Text(e)->setFocus();
    Text(e)->moveCursor(QTextCursor::End);
    Text(e)->insertPlainText(text);
}

void PickType(CQuillaPDAvari& e, int type)
{
    // QComboBox::setCurrentIndex does not emit activated, which Qt sends only on user choices, so
    // the signal is emitted by hand to run the page's handler.
    auto* types = e.DiaryPage()->Control<QComboBox>(CQuillaPPDiary::kDiaryType);
    types->setCurrentIndex(type);
    emit types->activated(type);
}

} // namespace

class EntryEditorTest : public EntriesTest
{
protected:
    // Stored reads the entry at a sorted position through a fresh handle and returns the handle,
    // so a test can inspect both the record and its texts.
    std::unique_ptr<CDiaryDatabase> Stored(int position)
    {
        auto db = Open();
        db->current_index = position;
        EXPECT_TRUE(db->ReadEntry(true));
        return db;
    }
};

// The new entry is read at position 1, after the entry "Old". Its regions, ratings and indoor
// humidity keep the values they had when the editor opened, and text 2 stays empty because only
// the main type was typed into.
TEST_F(EntryEditorTest, NewEntryStartsEmptyWithNoRatingsAndSavesAsTyped)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor([this](CQuillaPDAvari& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Create a new entry"));
        EXPECT_EQ(e.Button(CCustomPropertySheet::kOK)->text(), QStringLiteral("Save"));
        EXPECT_EQ(e.Button(CCustomPropertySheet::kCancel)->text(), QStringLiteral("Discard"));
        EXPECT_TRUE(session.EntryEditorOpen());
        EXPECT_FALSE(app::MainShortcutsEnabled);
        EXPECT_EQ(e.DiaryPage()->ItemText(CQuillaPPDiary::kDescription), QString());
        EXPECT_EQ(e.DiaryPage()->Control<QComboBox>(CQuillaPPDiary::kDiaryType)->currentText(),
                  QStringLiteral("Diary"));
        EXPECT_EQ(e.ParamsPage()->Rating(3), -1);
        Text(e)->setFocus();
        Text(e)->insertPlainText(QStringLiteral("Bold start"));
        Text(e)->selectAll();
        e.DiaryPage()->Command(CQuillaPPDiary::kBold);
        EXPECT_TRUE(e.DiaryPage()->IsChecked(CQuillaPPDiary::kBold));
    });
    // The editor runs modally inside Command, so by the time the next line runs the script has
    // finished and the entry has been saved.
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_FALSE(session.EntryEditorOpen());
    auto db = Stored(1);
    EXPECT_TRUE(quilla::richtext::IsRtf(QString::fromStdString(db->EntryText(0))));
    EXPECT_EQ(quilla::richtext::PlainText(QString::fromStdString(db->EntryText(0))),
              QStringLiteral("Bold start"));
    // The string "\\b" is the RTF bold control word, so finding it shows that the formatting was
    // stored and not just the plain words.
    EXPECT_TRUE(QString::fromStdString(db->EntryText(0)).contains(QStringLiteral("\\b")));
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        EXPECT_EQ(db->entry.BodyRegion(r), 0);
    }
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        EXPECT_EQ(db->entry.Rating(r), -1);
    }
    EXPECT_EQ(db->entry.Get(EntryRecord::kIndoorHumidity), 0);
    EXPECT_EQ(db->EntryText(2), "");
}

// The editor shows a damaged text as the viewer does, and never saves the junk back: left
// unchanged, the stored text stays byte for byte; changed, what was shown and typed is saved.
TEST_F(EntryEditorTest, DamagedTextShowsTheNoticeAndItsJunkIsNeverSavedBack)
{
    // The damaged text is the main text, text 0, and a sound text is placed at text 1, so the
    // first edit can change text 1 alone.
    Add(Day(0), "Walk", kDamagedStartText, {"{\\rtf1 fine\\par}"});
    const std::string damaged = Stored(0)->EntryText(0);
    auto page = MakePage();
    NextEditor([](CQuillaPDAvari& e) {
        EXPECT_TRUE(e.DiaryPage()->Notice()->Showing());
        EXPECT_EQ(Text(e)->toPlainText(), QStringLiteral("Dear diary"));
        // Switching to type 1 hides the notice. The typing then goes into text 1 only, so text 0
        // must come back byte for byte.
        PickType(e, 1);
        EXPECT_FALSE(e.DiaryPage()->Notice()->Showing());
        Type(e, QStringLiteral(" and more"));
    });
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_EQ(Stored(0)->EntryText(0), damaged) << "unchanged: kept as stored";
    EXPECT_EQ(quilla::richtext::PlainText(QString::fromStdString(Stored(0)->EntryText(1))),
              QStringLiteral("fine and more"));

    // The second run types into the main type, which the editor starts on. Text 0 is then saved
    // from what was shown plus the typing, and TextCheck finds no damage in the result.
    NextEditor([](CQuillaPDAvari& e) { Type(e, QStringLiteral(" again")); });
    page->Command(CQuillaDlgDiary::kEdit);
    const QString saved = QString::fromStdString(Stored(0)->EntryText(0));
    EXPECT_EQ(quilla::richtext::PlainText(saved), QStringLiteral("Dear diary again"));
    EXPECT_FALSE(quilla::richtext::TextCheck::Find(saved).has_value());
}

TEST_F(EntryEditorTest, SwitchingDiaryTypesKeepsBothTexts)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor([](CQuillaPDAvari& e) {
        Type(e, QStringLiteral("main words"));
        // Type 2 starts empty. Each switch swaps the editor's contents, and the earlier text comes
        // back when its type is picked again.
        PickType(e, 2);
        EXPECT_EQ(Text(e)->toPlainText(), QString());
        Type(e, QStringLiteral("second type"));
        PickType(e, 0);
        EXPECT_EQ(Text(e)->toPlainText(), QStringLiteral("main words"));
        PickType(e, 2);
        EXPECT_EQ(Text(e)->toPlainText(), QStringLiteral("second type"));
    });
    page->Command(CQuillaDlgDiary::kNew);
    auto db = Stored(1);
    EXPECT_EQ(quilla::richtext::PlainText(QString::fromStdString(db->EntryText(0))),
              QStringLiteral("main words"));
    EXPECT_EQ(quilla::richtext::PlainText(QString::fromStdString(db->EntryText(2))),
              QStringLiteral("second type"));
    // Column 5 of the new row shows "X" once text 2 holds words.
    EXPECT_EQ(page->List()->GetCellText(1, 5), QStringLiteral("X"));
}

TEST_F(EntryEditorTest, DescriptionTakesTwentyNineCharacters)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    // The typed string is 30 characters long, so a 29-character limit drops only the final "X".
    const QString typed = QStringLiteral("12345678901234567890123456789X");
    NextEditor([&](CQuillaPDAvari& e) {
        auto* edit = e.DiaryPage()->Control<QLineEdit>(CQuillaPPDiary::kDescription);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        EXPECT_EQ(edit->text(), typed.left(29));
    });
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_EQ(page->List()->GetCellText(1, 2), typed.left(29));
}

TEST_F(EntryEditorTest, DisabledParameterKeepsItsStoredValueThroughAnEdit)
{
    Add(Day(0), "Old");
    {
        auto db = Open();
        db->current_index = 0;
        ASSERT_TRUE(db->ReadEntry(false));
        // The values are written straight into the record before the editor exists. Integer1 is
        // then disabled, and Mood is enabled so that it takes row 0.
        db->entry.Set(EntryRecord::kInteger1, 77);
        db->entry.Set(EntryRecord::kMood, static_cast<std::int8_t>(2));
        ASSERT_TRUE(db->WriteEntryRecord(0));
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetEnabled(DiaryConfig::Integer1, false);
        db->config.SetEnabled(DiaryConfig::Mood, true);
        ASSERT_TRUE(db->WriteConfig());
    }
    auto page = MakePage();
    NextEditor([](CQuillaPDAvari& e) {
        ParameterList* params = e.DiaryPage()->Parameters();
        EXPECT_EQ(params->RowOf(ParameterList::Integer1), -1);
        EXPECT_EQ(params->RowOf(ParameterList::Mood), 0);
        EXPECT_EQ(e.DiaryPage()->ShownMood(), 2);
    });
    page->Command(CQuillaDlgDiary::kEdit);
    auto db = Stored(0);
    // The editor never listed Integer1, yet saving keeps the stored 77 and does not reset it.
    EXPECT_EQ(db->entry.Get(EntryRecord::kInteger1), 77);
    EXPECT_EQ(db->entry.Get(EntryRecord::kMood), 2);
}

TEST_F(EntryEditorTest, TickingAPlannedItemMarksItDoneEvenWhenDiscarded)
{
    Add(Day(0), "Old");
    {
        auto db = Open();
        db->planned.SetDate(Day(0, 9));
        db->planned.SetDescription("Buy bread");
        ASSERT_TRUE(db->AddPlanned());
        db->planned.SetDate(Day(1, 9));
        db->planned.SetDescription("Tomorrow");
        ASSERT_TRUE(db->AddPlanned());
    }
    auto page = MakePage();
    page->List()->SelectRow(0);
    NextEditor(
        [](CQuillaPDAvari& e) {
            // QList::value returns nullptr past the end, so the assertion covers a page with fewer
            // than two list controls. The second list is taken to be the planned list.
            CCustomListCtrl* planned = e.DiaryPage()->findChildren<CCustomListCtrl*>().value(1);
            ASSERT_NE(planned, nullptr);
            // Only the item dated on the selected entry's day is listed. The item for the day
            // after is left out.
            ASSERT_EQ(planned->GetRowCount(), 1);
            EXPECT_EQ(planned->GetCellText(0, 0), QStringLiteral("Buy bread"));
            QTest::mouseClick(planned->viewport(), Qt::LeftButton, {},
                              planned->CheckBoxRect(0).center());
            EXPECT_TRUE(planned->GetCheck(0));
        },
        false);
    page->Command(CQuillaDlgDiary::kEdit);
    auto db = Open();
    db->planner_index = 0;
    ASSERT_TRUE(db->ReadPlanned());
    // The editor was discarded, yet the tick is already stored. The untouched item stays not done.
    EXPECT_TRUE(db->planned.Done());
    db->planner_index = 1;
    ASSERT_TRUE(db->ReadPlanned());
    EXPECT_FALSE(db->planned.Done());
}

TEST_F(EntryEditorTest, FontSizesRunFromEightToNinetyEight)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            auto* sizes = e.DiaryPage()->Control<QComboBox>(CQuillaPPDiary::kFontSize);
            // The sizes run from 8 in steps of 2: 8 + 2 × 45 = 98 at index 45, which gives 46
            // items.
            EXPECT_EQ(sizes->count(), 46);
            EXPECT_EQ(sizes->itemText(45), QStringLiteral("98"));
            EXPECT_EQ(sizes->currentText(), QStringLiteral("12"));
            sizes->setCurrentIndex(0);
            emit sizes->activated(0);
            // The size is written to the settings as soon as it is chosen, even though this editor
            // is then discarded.
            EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("Font Size")), 8);
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}

TEST_F(EntryEditorTest, MeasurementsAreChecked)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    const struct
    {
        int id;
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {CQuillaPPParams::kIndoorHumidity, "101", "Please enter an integer between 0 and 100."},
        {CQuillaPPParams::kOutdoorHumidity, "-1", "Please enter an integer between 0 and 100."},
        {CQuillaPPParams::kOutdoorHumidity, "4.5", "Please enter an integer."},
        {CQuillaPPParams::kBodyTemperature, "warm", "Please enter a number."},
        {CQuillaPPParams::kIndoorHumidity, "100", nullptr},
        {CQuillaPPParams::kBodyTemperature, "37.5", nullptr},
    };
    for (const auto& c : cases) {
        // The seam is cleared on each pass so that Messages holds only the box of the current
        // case.
        MessageBox::ClearSeam();
        NextEditor(
            [&](CQuillaPDAvari& e) {
                e.SetActivePage(2);
                e.ParamsPage()->SetItemText(c.id, QString::fromLatin1(c.text));
                e.accept();
                if (c.message != nullptr) {
                    EXPECT_EQ(e.result(), QDialog::Rejected) << c.text;
                    EXPECT_EQ(Messages(), QStringList{QString::fromLatin1(c.message)});
                    // A refused value keeps the dialog open on the measurements page, page 2,
                    // where the bad field is.
                    EXPECT_EQ(e.ActiveIndex(), 2);
                } else {
                    EXPECT_EQ(e.result(), QDialog::Accepted) << c.text;
                }
            },
            false);
        page->Command(CQuillaDlgDiary::kNew);
    }
}

TEST_F(EntryEditorTest, RatingsAndBodyMapAreStored)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor([](CQuillaPDAvari& e) {
        e.SetActivePage(2);
        QTest::mouseClick(e.ParamsPage()->Control<QAbstractButton>(CQuillaPPParams::ButtonId(3, 9)),
                          Qt::LeftButton);
        e.SetActivePage(1);
        // Only regions 5 and 17 are set, so all the other regions keep their stored defaults.
        e.BodyPage()->SetRegion(5, 6);
        e.BodyPage()->SetRegion(17, 3);
    });
    page->Command(CQuillaDlgDiary::kNew);
    auto db = Stored(1);
    EXPECT_EQ(db->entry.Rating(3), 9); // "10" for Sleep
    EXPECT_EQ(db->entry.Rating(4), -1);
    EXPECT_EQ(db->entry.BodyRegion(5), 6);
    EXPECT_EQ(db->entry.BodyRegion(17), 3);
}

TEST_F(EntryEditorTest, ShortcutTextsGoThroughTheClipboard)
{
    Add(Day(0), "Old");
    SetShortcutText(2, "Took my pills.");
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            Text(e)->setFocus();
            // The editor is made the active window so that the Alt+2 key press reaches the
            // editor's shortcut handling.
            QApplication::setActiveWindow(&e);
            QTest::keyClick(Text(e), Qt::Key_2, Qt::AltModifier);
            EXPECT_EQ(Text(e)->toPlainText(), QStringLiteral("Took my pills."));
            // The shortcut text is put on the clipboard and pasted from there, so the clipboard
            // keeps it afterwards.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Took my pills."));
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}

TEST_F(EntryEditorTest, LinksOpenOnlyWebAndMailAddresses)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            Type(e, QStringLiteral("see www.example.org or file:///etc/passwd"));
            const auto clickOn = [&](const QString& word) {
                // Adding 2 to the word's index puts the click inside the word instead of on its
                // boundary with the preceding space.
                const int at = static_cast<int>(Text(e)->toPlainText().indexOf(word)) + 2;
                QTextCursor cursor(Text(e)->document());
                cursor.setPosition(at);
                const QPoint point = Text(e)->cursorRect(cursor).center();
                QTest::mouseClick(Text(e)->viewport(), Qt::LeftButton, {}, point);
            };
            clickOn(QStringLiteral("www.example.org"));
            clickOn(QStringLiteral("file:///etc"));
            EXPECT_EQ(quilla::platform::AddressOpener::Opened(),
                      QStringList{"http://www.example.org"});
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}

TEST_F(EntryEditorTest, EveryControlOfTheEditorHasAnAccessibleName)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            for (int p = 0; p < 3; ++p) {
                e.SetActivePage(p);
                QWidget* shown = e.Page(p);
                for (QWidget* child : shown->findChildren<QWidget*>()) {
                    // The walk skips widgets that take no focus or are hidden on the page, as well
                    // as scroll area viewports, scroll bars and the inner line edits of spin
                    // boxes.
                    if (child->focusPolicy() == Qt::NoFocus || !child->isVisibleTo(shown) ||
                        child->parentWidget()->inherits("QAbstractScrollArea") ||
                        child->inherits("QScrollBar") ||
                        child->parentWidget()->inherits("QAbstractSpinBox")) {
                        continue;
                    }
                    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
                    ASSERT_NE(accessible, nullptr);
                    // On failure, the message names the page, the widget's class and its
                    // quillaControlId property, which reads as 0 when the property is not set.
                    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                        << "page " << p << " " << child->metaObject()->className() << " "
                        << child->property("quillaControlId").toInt();
                }
            }
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}
