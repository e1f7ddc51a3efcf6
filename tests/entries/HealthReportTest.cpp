// The health report: its figures gathered from the entries of a range of days, and the PDF a
// user makes from the entries list, read back with pdftotext.

#include "entries/HealthReport.h"

#include "EntriesTest.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaDlgHealthReport.h"
#include "platform/FileDialog.h"

#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QProcess>

using quilla::platform::FileDialog;

class HealthReportTest : public EntriesTest
{
protected:
    // An entry with a mood, the morning pain rating (0..9 or -1), a body temperature and a
    // kind of pain in region 3.
    void AddRated(std::int64_t date, int mood, int morning, float temperature, int pain)
    {
        // All ratings are first set to -1 (not rated), so only rating 0, the morning pain, carries
        // a value. Region index 2 is the one the comment calls region 3.
        auto db = Open();
        db->ClearEntry();
        db->entry.SetPassword("secret");
        db->entry.SetDateTime(date);
        for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
            db->entry.SetRating(r, -1);
        }
        db->entry.SetRating(0, static_cast<std::int8_t>(morning));
        db->entry.Set(EntryRecord::kMood, static_cast<std::int8_t>(mood));
        db->entry.Set(EntryRecord::kBodyTemperature, temperature);
        db->entry.SetBodyRegion(2, static_cast<std::uint8_t>(pain));
        ASSERT_TRUE(db->AddEntry());
        // SortEntries after each add keeps the table in date order, whatever order the test adds
        // in.
        ASSERT_TRUE(db->SortEntries());
    }
    void AddMedication(const char* name)
    {
        auto db = Open();
        db->medication = MedicationRecord();
        db->medication.SetName(name);
        ASSERT_TRUE(db->AddMedication());
        // SortMedication orders the table by name: Zinc is added first, yet the report lists
        // Amitriptyline before it.
        ASSERT_TRUE(db->SortMedication());
    }
};

TEST_F(HealthReportTest, GathersTheDaysOfTheRangeAndAveragesADaysEntries)
{
    // Day 0 is 10 March, so the range 10 to 12 March holds only Day 0 and Day 2. That gives three
    // entries on two days, since 11 March has none.
    AddRated(Day(-1), 3, 9, 39.0f, 1); // before the range
    AddRated(Day(0, 8), -1, 3, 36.5f, 5);
    AddRated(Day(0, 22), 2, 6, 37.5f, 5); // the same day, late
    AddRated(Day(2), 1, -1, 0.0f, 3);     // not rated, not measured
    AddRated(Day(4), 0, 0, 36.0f, 0);     // after the range
    auto db = Open();
    const HealthReport::Data data =
        HealthReport::Collect(*db, QDate(2026, 3, 10), QDate(2026, 3, 12));
    EXPECT_EQ(data.entries, 3);
    ASSERT_EQ(data.days.size(), 2u);
    const HealthReport::Day& first = data.days[0];
    EXPECT_EQ(first.date, QDate(2026, 3, 10));
    EXPECT_EQ(first.entries, 2);
    // Mood -1 counts as a value: (-1 + 2) / 2 = 0.5. Ratings are stored 0..9 and reported one
    // higher: ((3+1) + (6+1)) / 2 = 5.5. Temperature: (36.5 + 37.5) / 2 = 37.0.
    EXPECT_DOUBLE_EQ(first.mood.value_or(-9), 0.5);
    EXPECT_DOUBLE_EQ(first.ratings[0].value_or(-9), 5.5); // buttons 4 and 7
    EXPECT_DOUBLE_EQ(first.measurements[0].value_or(-9), 37.0);
    // On 12 March the rating -1 and the temperature 0.0 are both left out, so that day has no
    // value for either.
    EXPECT_FALSE(data.days[1].ratings[0].has_value());
    EXPECT_FALSE(data.days[1].measurements[0].has_value());
    EXPECT_EQ(data.pain[2][5], 2); // "Aching" twice
    EXPECT_EQ(data.pain[2][3], 1); // "Burning" once
    EXPECT_EQ(data.pain[2][1], 0); // the entry before the range does not count
}

TEST_F(HealthReportTest, ReportFromTheEntriesListIsAPdfWithTableChartsMedicationAndMap)
{
    // Twenty entries, Day 0 to 19, that is 10 to 29 March. The temperature rises 0.1 a day, and
    // pain kind 6 is set on each day whose d is divisible by 3.
    for (int d = 0; d < 20; ++d) {
        AddRated(Day(d), d % 7 - 3, d % 10, 36.0f + 0.1f * static_cast<float>(d),
                 d % 3 == 0 ? 6 : 0);
    }
    AddMedication("Zinc");
    AddMedication("Amitriptyline");
    auto page = MakePage();
    // The range dialog is driven by this script: 12 to 21 March is Day 2 to Day 11, which gives
    // ten entries on ten days, and then it presses Make.
    ModalRunner::QueueScript([](QDialog& dialog) {
        auto& range = dynamic_cast<CQuillaDlgHealthReport&>(dialog);
        range.Control<QDateEdit>(CQuillaDlgHealthReport::kFrom)->setDate(QDate(2026, 3, 12));
        range.Control<QDateEdit>(CQuillaDlgHealthReport::kTo)->setDate(QDate(2026, 3, 21));
        range.Command(CQuillaDlgHealthReport::kMake);
    });
    const QString pdf = QString::fromStdString(folder + "/report.pdf");
    // The save dialog is answered with this path.
    FileDialog::QueueChoice(pdf);
    page->Command(CQuillaDlgDiary::kReport);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("The health report was saved")));

    QProcess process;
    // pdftotext with -layout writes the PDF's text to standard output ("-"), and the test waits up
    // to 30 seconds for it.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // NFKC normalisation folds compatibility characters such as ligatures into plain letters
    // before the text is searched.
    const QString text = QString::fromUtf8(process.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Health report: March 12, 2026 to March 21, 2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("10 entries on 10 days.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Thu 12 Mar 26")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sat 21 Mar 26")));
    // 11 March is Day 1, just before the range, so its row must be missing.
    EXPECT_FALSE(text.contains(QStringLiteral("Wed 11 Mar 26")));
    EXPECT_TRUE(text.contains(QStringLiteral("Overall pain level")));
    EXPECT_TRUE(text.contains(QStringLiteral("Body temperature")));
    EXPECT_TRUE(text.indexOf(QStringLiteral("Amitriptyline")) <
                text.indexOf(QStringLiteral("Zinc")));
    // Pinning in region 3 on March 13, 16 and 19.
    EXPECT_TRUE(text.contains(QStringLiteral("3: Pinning 3")));
}
