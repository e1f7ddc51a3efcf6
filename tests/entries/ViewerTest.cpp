// The entry viewer under the entries list: its text page with the type selector and the
// parameter list, the read-only rating and body pages, the medication page, and the diary
// calculator it opens.

#include "EntriesTest.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "entries/CQuillaDlgDiaryCalculator.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPViewBody.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPPViewMedication.h"
#include "entries/CQuillaPPViewParams.h"
#include "entries/CQuillaPSView.h"
#include "entries/DamagedTextNotice.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;
using quilla::platform::PrintService;

namespace {

// The item texts of a combo box in display order.
QStringList Items(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// The texts of one column across all rows, from top to bottom.
QStringList Column(CCustomListCtrl* list, int column)
{
    QStringList texts;
    for (int r = 0; r < list->GetRowCount(); ++r) {
        texts << list->GetCellText(r, column);
    }
    return texts;
}

} // namespace

class ViewerTest : public EntriesTest
{
protected:
    // Opens the diary, applies the change to its configuration and writes it back. A failed
    // assertion here only leaves this helper, so the calling test goes on running.
    void Configure(const std::function<void(DiaryConfig&)>& change)
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        change(db->config);
        ASSERT_TRUE(db->WriteConfig());
    }
    // Reads the entry at the given position, applies the change and writes the record back to the
    // same position.
    void ChangeEntry(int position, const std::function<void(EntryRecord&)>& change)
    {
        auto db = Open();
        db->current_index = position;
        ASSERT_TRUE(db->ReadEntry(false));
        change(db->entry);
        ASSERT_TRUE(db->WriteEntryRecord(position));
    }
};

TEST_F(ViewerTest, TypeSelectorNamesTheTextsAndOffersVoiceOnlyWithAClip)
{
    // Type 1 is named here; the selector shows it at index 2 as "2 - Dreams".
    Configure([](DiaryConfig& c) { c.SetDiaryTypeName(1, "Dreams"); });
    Add(Day(0), "", "main one", {"", "dreamt of rain", "", "", ""});
    Add(Day(1), "Walk", "main two", {}, true);
    // The page opens on the last entry, "Walk", which has a clip.
    auto page = MakePage();
    CQuillaPPViewDiary* text = page->Viewer()->DiaryPage();
    QStringList items = Items(text->TypeSelector());
    // Item 0 is labelled with the description, items 1 to 5 are the five diary-type texts, and
    // item 6 is "Voice", which is present only when the entry has a clip.
    EXPECT_EQ(items.size(), 7);
    EXPECT_EQ(items.value(0), QStringLiteral("Walk"));
    EXPECT_EQ(items.value(2), QStringLiteral("2 - Dreams"));
    EXPECT_EQ(items.value(6), QStringLiteral("Voice"));
    EXPECT_TRUE(text->Item(CQuillaPPViewDiary::kPlayVoice)->isEnabled());
    // The play button is enabled as soon as a clip exists, but it stays hidden until the Voice
    // item is chosen.
    EXPECT_FALSE(text->Item(CQuillaPPViewDiary::kPlayVoice)->isVisibleTo(text));
    text->ChooseText(CQuillaPPViewDiary::kVoiceItem);
    EXPECT_TRUE(text->Item(CQuillaPPViewDiary::kPlayVoice)->isVisibleTo(text));
    // Choosing Voice changes the buttons but not the text, which stays the main text.
    EXPECT_EQ(text->PlainText(), QStringLiteral("main two"));

    // Moving to another entry rebuilds the selector from that entry.
    page->Command(CQuillaDlgDiary::kFirst);
    items = Items(text->TypeSelector());
    EXPECT_EQ(items.size(), 6) << "no \"Voice\" item without a clip";
    // An empty description labels item 0 as "n/a".
    EXPECT_EQ(items.value(0), QStringLiteral("n/a"));
    EXPECT_FALSE(text->Item(CQuillaPPViewDiary::kPlayVoice)->isVisibleTo(text));
    EXPECT_FALSE(text->Item(CQuillaPPViewDiary::kPlayVoice)->isEnabled());
    EXPECT_EQ(text->PlainText(), QStringLiteral("main one"));
    text->ChooseText(2);
    EXPECT_EQ(text->PlainText(), QStringLiteral("dreamt of rain"));
    // The date line is checked only after switching texts, which shows that it belongs to the
    // entry and not to the chosen text.
    EXPECT_EQ(text->Item(CQuillaPPViewDiary::kDateTime)->property("text").toString(),
              QStringLiteral("10 - Mar - 2026, Tue, at 12:00:00"));
}

// A damaged text never shows as if it were text: the notice says so over what can still be
// read, and takes its place above the text; a sound text takes the whole place again.
TEST_F(ViewerTest, DamagedTextShowsUnderTheNoticeWithWhatCanStillBeRead)
{
    // The main text is damaged at its start, the second diary-type text is sound RTF and the third
    // is bytes that read as no text.
    Add(Day(0), "Walk", kDamagedStartText, {"", "{\\rtf1 fine\\par}", "\x01\x02 junk \x03"});
    auto page = MakePage();
    page->show();
    CQuillaPPViewDiary* viewer = page->Viewer()->DiaryPage();
    DamagedTextNotice* notice = viewer->Notice();
    EXPECT_TRUE(notice->isVisible()) << "the damaged main text is shown first";
    viewer->ChooseText(2);
    // The geometry taken while a sound text is shown is the text view's whole place, and the
    // damaged cases are measured against it.
    const QRect place = viewer->TextView()->geometry(); // its own place
    const struct
    {
        int text;
        bool damaged;
        QString shown;
        QString told;
    } cases[] = {
        {0, true, QStringLiteral("Dear diary"),
         QStringLiteral("Its main text does not start as rich text (its first bytes are "
                        "damaged). Only what can still be read of it is shown.")},
        {2, false, QStringLiteral("fine"), QString()},
        {3, true, QString(),
         QStringLiteral("Its diary-type text 3 does not read as text (damaged text, or a damaged "
                        "password in the entry's record). Nothing of it can be read, so nothing "
                        "of it is shown.")},
        {0, true, QStringLiteral("Dear diary"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        viewer->ChooseText(c.text);
        EXPECT_EQ(viewer->PlainText(), c.shown);
        EXPECT_EQ(notice->isVisible(), c.damaged);
        if (!c.damaged) {
            // A sound text takes back the whole place and clears the description left by the
            // notice.
            EXPECT_EQ(viewer->TextView()->geometry(), place);
            EXPECT_TRUE(viewer->TextView()->accessibleDescription().isEmpty());
            continue;
        }
        EXPECT_TRUE(notice->text().contains(QLatin1String(DamagedTextNotice::kHeading)));
        if (!c.told.isEmpty()) {
            EXPECT_EQ(notice->accessibleDescription(), c.told);
        }
        // The notice takes the top of the place, and the text view shrinks from its top edge to
        // fit under it while keeping the same bottom edge.
        EXPECT_EQ(notice->geometry().top(), place.top());
        EXPECT_LT(notice->geometry().bottom(), viewer->TextView()->geometry().top());
        EXPECT_EQ(viewer->TextView()->geometry().bottom(), place.bottom());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name),
                  QStringLiteral("This entry's text is damaged"));
    }
    // Clearing the viewer hides the notice and restores the full place, just as a sound text does.
    viewer->Clear();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(viewer->TextView()->geometry(), place);
}

TEST_F(ViewerTest, EditOpensTheEditorOnTheTextTheViewerShows)
{
    Add(Day(0), "One", "main", {"", "", "third type", "", ""});
    auto page = MakePage();
    // The viewer shows the second diary-type text, "third type", which is the text the editor must
    // open on.
    page->Viewer()->DiaryPage()->ChooseText(3);
    int shownType = -1;
    NextEditor(
        [&](CQuillaPDAvari& e) {
            shownType =
                e.DiaryPage()->Control<QComboBox>(CQuillaPPDiary::kDiaryType)->currentIndex();
        },
        false);
    page->Command(CQuillaDlgDiary::kEdit);
    // The editor's type combo opens on the same index as the viewer's selector.
    EXPECT_EQ(shownType, 3);
}

TEST_F(ViewerTest, ParameterListShowsOnlyEnabledParametersInOrder)
{
    Configure([](DiaryConfig& c) {
        // Every group is switched off first, so that only the four groups enabled below can
        // appear.
        for (int g = 0; g < DiaryConfig::GroupCount; ++g) {
            c.SetEnabled(static_cast<DiaryConfig::Group>(g), false);
        }
        c.SetEnabled(DiaryConfig::Mood, true);
        c.SetEnabled(DiaryConfig::YesNo1, true);
        c.SetEnabled(DiaryConfig::Real1, true);
        c.SetEnabled(DiaryConfig::Integer2, true);
        c.SetCaption(DiaryConfig::YesNo1, "Walked");
        c.SetCaption(DiaryConfig::Real1, "Temp");
        c.SetCaption(DiaryConfig::Integer2, "Steps");
    });
    Add(Day(0), "One");
    ChangeEntry(0, [](EntryRecord& r) {
        r.Set(EntryRecord::kMood, static_cast<std::int8_t>(3));
        r.Set(EntryRecord::kCheckMark1, static_cast<std::uint8_t>(1));
        r.Set(EntryRecord::kFloat1, 36.6f);
        // Integer1 is given a value but stays disabled, so it must not be listed.
        r.Set(EntryRecord::kInteger1, 5);
        r.Set(EntryRecord::kInteger2, 4200);
    });
    auto page = MakePage();
    CCustomListCtrl* params = page->Viewer()->DiaryPage()->Parameters();
    // Rows follow the fixed group order, not the order in which the groups were enabled, and each
    // row is labelled with its caption where one is set.
    EXPECT_EQ(Column(params, 0), (QStringList{"Mood", "Walked", "Temp", "Steps"}));
    // A check mark of 1 shows as "YES", a float shows with two decimals and an integer shows as it
    // is.
    EXPECT_EQ(Column(params, 1).mid(1), (QStringList{"YES", "36.60", "4200"}));
    EXPECT_FALSE(Column(params, 1).value(0).isEmpty()) << "the mood by its name";
}

TEST_F(ViewerTest, RatingAndBodyPagesShowTheEntryAndIgnoreClicks)
{
    Add(Day(0), "One");
    ChangeEntry(0, [](EntryRecord& r) {
        // -1 clears every rating, so only the rating set below shows.
        for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
            r.SetRating(i, -1);
        }
        r.SetRating(3, 9); // "Sleep": the button "10"
        r.SetBodyRegion(4, 6);
        r.SetBodyRegion(12, 1);
        r.Set(EntryRecord::kIndoorHumidity, 45);
    });
    auto page = MakePage();
    CQuillaPPViewParams* params = page->Viewer()->ParamsPage();
    // The page reports the stored value, 9, for the button labelled "10".
    EXPECT_EQ(params->Rating(3), 9);
    EXPECT_EQ(params->Rating(0), -1);
    EXPECT_EQ(params->ItemText(CQuillaPPViewParams::kIndoorHumidity), QStringLiteral("45"));
    // Page 1 is made active so that the clicks reach visible buttons.
    page->Viewer()->SetActivePage(1);
    params->Control<QAbstractButton>(CQuillaPPViewParams::ButtonId(3, 2))->click();
    params->Control<QAbstractButton>(CQuillaPPViewParams::ButtonId(3, 9))->click();
    params->Control<QAbstractButton>(CQuillaPPViewParams::ButtonId(0, 4))->click();
    // The clicks left both ratings as stored, so the view page cannot change an entry.
    EXPECT_EQ(params->Rating(3), 9);
    EXPECT_EQ(params->Rating(0), -1);

    CQuillaPPViewBody* body = page->Viewer()->BodyPage();
    EXPECT_EQ(body->RegionText(4), QStringLiteral("Pinning"));
    EXPECT_EQ(body->RegionText(12), QStringLiteral("Shooting"));
    // An unset region reads "N/A" here, in capitals.
    EXPECT_EQ(body->RegionText(0), QStringLiteral("N/A"));
}

TEST_F(ViewerTest, MedicationsListInNameOrderAndDeleteAsksFirst)
{
    auto page = MakePage();
    CQuillaPPViewMedication* meds = page->Viewer()->MedicationPage();
    // Page 3 is made active before the form is filled.
    page->Viewer()->SetActivePage(3);
    // Fills the name, the quantity and the issue date, then adds the entry; the form is expected
    // to be empty afterwards.
    const auto add = [&](const char* name, const char* quantity) {
        meds->SetItemText(CQuillaPPViewMedication::kName, QString::fromLatin1(name));
        meds->SetItemText(CQuillaPPViewMedication::kQuantity, QString::fromLatin1(quantity));
        meds->Control<QDateEdit>(CQuillaPPViewMedication::kDateIssued)->setDate(QDate(2026, 3, 2));
        meds->Command(CQuillaPPViewMedication::kAdd);
    };
    add("Zinc", "10 mg");
    EXPECT_TRUE(meds->ItemText(CQuillaPPViewMedication::kName).isEmpty()) << "form cleared";
    add("Aspirin", "");
    CCustomListCtrl* list = meds->List();
    // The list is sorted by name, so Aspirin, added second, comes first.
    EXPECT_EQ(Column(list, 0), (QStringList{"Aspirin", "Zinc"}));
    EXPECT_EQ(list->GetCellText(1, 1), QStringLiteral("10 mg"));
    // Column 4 holds the issue date as month/day/year in two digits each: 2 March 2026 shows as
    // "03/02/26".
    EXPECT_EQ(list->GetCellText(1, 4), QStringLiteral("03/02/26"));

    list->SelectRow(1);
    // Selecting a row loads that medication back into the form.
    EXPECT_EQ(meds->ItemText(CQuillaPPViewMedication::kQuantity), QStringLiteral("10 mg"));
    MessageBox::QueueAnswer(MessageAnswer::No);
    // Deleting asks first; answering No keeps both rows.
    meds->Command(CQuillaPPViewMedication::kDelete);
    EXPECT_EQ(Messages().value(0), QStringLiteral("Are you sure you wish to delete Zinc?"));
    EXPECT_EQ(list->GetRowCount(), 2);
    // The row is selected again before the second delete, so the delete acts on Zinc.
    list->SelectRow(1);
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    meds->Command(CQuillaPPViewMedication::kDelete);
    EXPECT_EQ(Column(list, 0), QStringList{"Aspirin"});

    list->DeselectAll();
    // With nothing selected no question is asked, so no answer is queued; only the warning
    // appears.
    meds->Command(CQuillaPPViewMedication::kDelete);
    EXPECT_EQ(Messages().last(),
              QStringLiteral("You must have a medication selected in order to delete it!"));
    list->SelectRow(0);
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    meds->Command(CQuillaPPViewMedication::kDelete);
    EXPECT_EQ(list->GetRowCount(), 0);
    // Printing an empty list warns instead of starting a job.
    meds->Command(CQuillaPPViewMedication::kPrint);
    EXPECT_EQ(Messages().last(), QStringLiteral("You must have at least one medication present "
                                                "in order to print it!"));
}

TEST_F(ViewerTest, MedicationListPrintsUnderItsTitle)
{
    auto page = MakePage();
    CQuillaPPViewMedication* meds = page->Viewer()->MedicationPage();
    meds->SetItemText(CQuillaPPViewMedication::kName, QStringLiteral("Magnesium"));
    meds->SetItemText(CQuillaPPViewMedication::kDoctor, QStringLiteral("Dr Lane"));
    meds->Command(CQuillaPPViewMedication::kAdd);
    const QString pdf = QString::fromStdString(folder + "/meds.pdf");
    PrintService::SetNextOutputPdf(pdf, PrintService::Range::All);
    // No print dialog opens, because SetNextOutputPdf routes the job to the file.
    meds->Command(CQuillaPPViewMedication::kPrint);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // With no argument, waitForFinished waits for up to 30 seconds.
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Quilla (tm) Suite Medications")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Magnesium")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Dr Lane")));
}

// ---- The diary calculator --------------------------------------------------------------------

class CalculatorTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // Only Real1 ("Temp") and Integer1 ("Steps") are enabled, and the other two numeric groups
        // are switched off.
        Configure([](DiaryConfig& c) {
            c.SetEnabled(DiaryConfig::Real1, true);
            c.SetEnabled(DiaryConfig::Real2, false);
            c.SetEnabled(DiaryConfig::Integer1, true);
            c.SetEnabled(DiaryConfig::Integer2, false);
            c.SetCaption(DiaryConfig::Real1, "Temp");
            c.SetCaption(DiaryConfig::Integer1, "Steps");
        });
    }
    // Adds an entry and then sets Real1 and Integer1 on every record whose date and time equal the
    // given one. Each call here uses a distinct time, so only the new entry changes; a shared time
    // would overwrite both entries.
    void AddValued(std::int64_t date, float real, int integer)
    {
        Add(date, "e");
        auto db = Open();
        ASSERT_TRUE(db->EntryCount());
        for (int i = 0; i < db->entry_count; ++i) {
            db->current_index = i;
            ASSERT_TRUE(db->ReadEntryRecord());
            if (db->entry.DateTime() == date) {
                db->entry.Set(EntryRecord::kFloat1, real);
                db->entry.Set(EntryRecord::kInteger1, integer);
                ASSERT_TRUE(db->WriteEntryRecord(i));
            }
        }
    }
    // Calls the calculation directly on a fresh diary handle, without opening the window.
    QString Run(CQuillaDlgDiaryCalculator::Parameter dividend,
                CQuillaDlgDiaryCalculator::Parameter divisor, QDate from, QDate to)
    {
        auto db = Open();
        return CQuillaDlgDiaryCalculator::Calculate(*db, dividend, divisor, from, to);
    }
};

TEST_F(CalculatorTest, SumsAndDividesOverWholeDays)
{
    using C = CQuillaDlgDiaryCalculator;
    // A value never entered is stored as 0: Day 0's steps and Day 3's temperature.
    AddValued(Day(0), 36.5f, 0);
    AddValued(Day(1), 37.0f, 4);
    AddValued(Day(2, 1), 37.5f, 2);
    // The hour argument places these two entries early and late on the same day; both count when
    // that day is the last one in a range.
    AddValued(Day(2, 23), 38.0f, 2); // two entries on the last day, early and late
    AddValued(Day(3), 0.0f, 6);
    const QDate first(2026, 3, 10);
    const struct
    {
        C::Parameter dividend, divisor;
        QDate from, to;
        const char* expected;
    } cases[] = {
        {C::kReal1, C::kEntries, first, first.addDays(1),
         "73.50 / 2 = 36.75 (2 of 2 entries had a value)"},
        {C::kReal1, C::kEntries, first, first.addDays(2),
         "149.00 / 4 = 37.25 (4 of 4 entries had a value)"},
        // Unset values are left out of the sum and the count, not averaged in as 0.
        {C::kReal1, C::kEntries, first, first.addDays(3),
         "149.00 / 4 = 37.25 (4 of 5 entries had a value)"},
        {C::kInteger1, C::kEntries, first, first.addDays(3),
         "14.00 / 4 = 3.50 (4 of 5 entries had a value)"},
        {C::kInteger1, C::kInteger1, first, first.addDays(2),
         "8.00 / 8.00 = 1.00 (3 of 4 entries had both values)"},
        // A ratio takes only the entries that hold both numbers.
        {C::kReal1, C::kInteger1, first, first.addDays(3),
         "112.50 / 8.00 = 14.06 (3 of 5 entries had both values)"},
        {C::kReal1, C::kInteger1, first, first, "n/a (0 of 1 entry had both values)"},
        {C::kInteger1, C::kEntries, first, first, "n/a (0 of 1 entry had a value)"},
        {C::kReal1, C::kEntries, first.addDays(5), first.addDays(6),
         "n/a (no entries on these days)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.dividend, c.divisor, c.from, c.to), QString::fromLatin1(c.expected))
            << c.expected;
    }
}

TEST_F(CalculatorTest, WindowOffersTheEnabledParametersAndAveragesThreeDays)
{
    AddValued(Day(0), 36.5f, 1);
    AddValued(Day(1), 37.0f, 1);
    AddValued(Day(2), 37.5f, 1);
    // The window reads the diary through the test's session when it is constructed.
    CQuillaDlgDiaryCalculator calculator(session);
    ASSERT_TRUE(calculator.Opened());
    EXPECT_EQ(Items(calculator.Control<QComboBox>(CQuillaDlgDiaryCalculator::kDividend)),
              (QStringList{"Temp", "Steps"}));
    EXPECT_EQ(Items(calculator.Control<QComboBox>(CQuillaDlgDiaryCalculator::kDivisor)),
              (QStringList{"Number of entries", "Temp", "Steps"}));
    EXPECT_EQ(calculator.ItemText(CQuillaDlgDiaryCalculator::kResult), QStringLiteral("NO DATA"));
    // The end date starts at the last entry's day, day 2, which is 12 March 2026.
    EXPECT_EQ(calculator.Control<QDateEdit>(CQuillaDlgDiaryCalculator::kTo)->date(),
              QDate(2026, 3, 12));
    calculator.Command(CQuillaDlgDiaryCalculator::kCalculate);
    // The default choices are Temp divided by the number of entries: (36.5 + 37 + 37.5) / 3 = 37.
    EXPECT_EQ(calculator.ItemText(CQuillaDlgDiaryCalculator::kResult),
              QStringLiteral("111.00 / 3 = 37.00 (3 of 3 entries had a value)"));
    // Divisor index 2 is "Steps", whose values of 1 sum to 3.00.
    calculator.Control<QComboBox>(CQuillaDlgDiaryCalculator::kDivisor)->setCurrentIndex(2);
    calculator.Command(CQuillaDlgDiaryCalculator::kCalculate);
    EXPECT_EQ(calculator.ItemText(CQuillaDlgDiaryCalculator::kResult),
              QStringLiteral("111.00 / 3.00 = 37.00 (3 of 3 entries had both values)"));

    calculator.Control<QDateEdit>(CQuillaDlgDiaryCalculator::kFrom)->setDate(QDate(2026, 3, 12));
    // A start date after the end date gives a warning instead of a result.
    calculator.Control<QDateEdit>(CQuillaDlgDiaryCalculator::kTo)->setDate(QDate(2026, 3, 11));
    calculator.Command(CQuillaDlgDiaryCalculator::kCalculate);
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("Your 'from' date is greater")));
}

TEST_F(CalculatorTest, RefusesToOpenWithoutEntriesOrNumericalParameters)
{
    {
        // With no entries the window refuses to open; the scope ends it before the next check.
        CQuillaDlgDiaryCalculator calculator(session);
        EXPECT_FALSE(calculator.Opened());
    }
    EXPECT_EQ(Messages().value(0),
              QStringLiteral("You need entries in your diary to use the diary calculator!"));
    Add(Day(0), "e");
    // Integer1 alone is enough for the window to open, since Real2 and Integer2 were disabled in
    // SetUp.
    Configure([](DiaryConfig& c) {
        c.SetEnabled(DiaryConfig::Real1, false);
        c.SetEnabled(DiaryConfig::Integer1, true);
    });
    {
        CQuillaDlgDiaryCalculator calculator(session);
        EXPECT_TRUE(calculator.Opened());
        EXPECT_EQ(Items(calculator.Control<QComboBox>(CQuillaDlgDiaryCalculator::kDividend)),
                  QStringList{"Steps"});
        EXPECT_EQ(Items(calculator.Control<QComboBox>(CQuillaDlgDiaryCalculator::kDivisor)),
                  (QStringList{"Number of entries", "Steps"}));
    }
    // With no numeric parameter enabled, the window refuses even though an entry exists.
    Configure([](DiaryConfig& c) { c.SetEnabled(DiaryConfig::Integer1, false); });
    CQuillaDlgDiaryCalculator calculator(session);
    EXPECT_FALSE(calculator.Opened());
    EXPECT_EQ(Messages().last(), QStringLiteral("You must have at least one numerical parameter "
                                                "visible to use the diary calculator!"));
}

TEST_F(ViewerTest, PicturesOfTheShownTextAreDrawn)
{
    // One picture, 120 by 60, in the second diary-type text, which selector index 2 shows.
    Add(Day(0), "Lake", "main one",
        {"", TextWithPictures(QStringLiteral("Dreamt of the lake. "), {{120, 60}}, {{120, 60}}), "",
         "", ""});
    auto page = MakePage();
    CQuillaPPViewDiary* viewer = page->Viewer()->DiaryPage();
    viewer->ChooseText(2);
    CCustomRichEdit* text = viewer->TextView();
    ASSERT_TRUE(text->toPlainText().contains(QStringLiteral("Dreamt of the lake.")));
    // The picture's image is among the document's resources, decoded, not a placeholder.
    int pictures = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!quilla::richtext::PictureFormat::IsPicture(format)) {
                continue;
            }
            ++pictures;
            const QImage shown = qvariant_cast<QImage>(text->document()->resource(
                QTextDocument::ImageResource, QUrl(format.toImageFormat().name())));
            EXPECT_EQ(shown.size(), QSize(120, 60));
            // The centre pixel, (60, 30), holds the hue-0 colour, so the image was decoded from
            // the stored bytes.
            EXPECT_EQ(shown.pixel(60, 30), QColor::fromHsv(0, 200, 220).rgb());
        }
    }
    EXPECT_EQ(pictures, 1);
    // And drawn: the picture's colour is on the screen.
    text->resize(400, 300);
    const QImage screen = text->viewport()->grab().toImage();
    bool seen = false;
    // Every second pixel is sampled; a 120 by 60 picture covers many sampled points, so an exact
    // colour match is enough.
    for (int y = 0; y < screen.height() && !seen; y += 2) {
        for (int x = 0; x < screen.width() && !seen; x += 2) {
            seen = screen.pixel(x, y) == QColor::fromHsv(0, 200, 220).rgb();
        }
    }
    EXPECT_TRUE(seen);
}

// A photo stored at its whole size is fitted to the viewer before it is decoded: the image
// kept for drawing is no larger than twice the width it is shown at, not 1600 pixels.
TEST_F(ViewerTest, ALargePhotoIsDecodedAtTheSizeTheViewerShowsIt)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 160));
    quilla::richtext::EmbeddedPicture picture{
        quilla::richtext::EmbeddedPicture::Kind::Jpeg, {}, photo.size(), QSizeF(photo.size())};
    // The buffer writes straight into picture.bytes, so the JPEG bytes are in place before the
    // picture is inserted.
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    QTextDocument document;
    QTextCursor cursor(&document);
    quilla::richtext::PictureFormat::Insert(cursor, picture);
    // The document with the inserted picture is converted to RTF and stored as the second
    // diary-type text.
    Add(Day(0), "Lake", "main one",
        {"", quilla::richtext::ToRtf(document).toStdString(), "", "", ""});

    auto page = MakePage();
    CQuillaPPViewDiary* viewer = page->Viewer()->DiaryPage();
    viewer->ChooseText(2);
    CCustomRichEdit* text = viewer->TextView();
    int pictures = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!quilla::richtext::PictureFormat::IsPicture(format)) {
                continue;
            }
            ++pictures;
            const QTextImageFormat image = format.toImageFormat();
            // The display size is fitted to the viewer's width, not kept at 1600.
            EXPECT_LE(image.width(), text->width());
            const QImage decoded = qvariant_cast<QImage>(
                text->document()->resource(QTextDocument::ImageResource, QUrl(image.name())));
            EXPECT_FALSE(decoded.isNull());
            // The decoded image may be at most twice the viewer's width.
            EXPECT_LE(decoded.width(), 2 * text->width());
            // The stored photo itself is unchanged.
            EXPECT_EQ(quilla::richtext::PictureFormat::Read(format)->bytes, picture.bytes);
        }
    }
    EXPECT_EQ(pictures, 1);
}
