// Entry printing to PDF files, read back with pdftotext: one job per entry, the header of the
// printed text's kind, the parameter lines, pages of a long text and the body pain map.

#include "EntriesTest.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"
#include "entries/EntryPrinter.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/PrintTarget.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;
using quilla::platform::PrintService;
using quilla::platform::SettingsStore;

namespace {

// The pages of a PDF file as text.
QStringList Pages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A 30-second limit; when pdftotext is missing or hangs, the empty list makes the callers'
    // page-count assertions fail instead of letting them read partial output.
    if (!process.waitForFinished(30000)) {
        return {};
    }
    // Ligatures ("fi") read back as one character: compare letters.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split(QChar('\f'));
    // pdftotext ends every page with a form feed, so splitting leaves one empty piece after the
    // last page. Dropping it makes the list size the page count: "A\fB\f" splits into "A", "B" and
    // "", which gives two pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// One numbered line per paragraph, counting from 1, so that each paragraph can be found and
// counted after printing. LongText(2) gives "Paragraph 1 of a long day, …" and then "Paragraph 2
// of a long day, …".
QString LongText(int paragraphs)
{
    QString text;
    for (int i = 1; i <= paragraphs; ++i) {
        text +=
            QStringLiteral("Paragraph %1 of a long day, with enough words to be a line.\n").arg(i);
    }
    return text;
}

} // namespace

class PrintingTest : public EntriesTest
{
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Every job is expected under this name or a numbered sibling of it; PrintAll looks for
        // both.
        pdf = QString::fromStdString(folder + "/entry.pdf");
    }
    // Presses "Print" with the PDF as printer, answering the body-map question.
    QStringList PrintAll(CQuillaDlgDiary& page, bool bodyMap,
                         PrintService::Range range = PrintService::Range::All)
    {
        // Both the printer choice and the answer must be queued before the command, because the
        // print command asks the body-map question while it runs.
        PrintService::SetNextOutputPdf(pdf, range);
        MessageBox::QueueAnswer(bodyMap ? MessageAnswer::Yes : MessageAnswer::No);
        page.Command(CQuillaDlgDiary::kPrint);
        // The first job is written to entry.pdf and later jobs to entry-2.pdf, entry-3.pdf and so
        // on. Collection stops at the first missing number, so a gap would hide any later files.
        QStringList files;
        for (int n = 1;; ++n) {
            const QString file =
                n == 1 ? pdf : QString::fromStdString(folder + "/entry-%1.pdf").arg(n);
            if (!QFileInfo::exists(file)) {
                break;
            }
            files << file;
        }
        return files;
    }
    QString pdf;
};

TEST_F(PrintingTest, AllPrintsEveryEntryOnceAsItsOwnJob)
{
    Add(Day(0), "Alpha", "first text");
    Add(Day(1), "", "second text");
    // The trailing true gives this entry the clip that later prints as "Voice: Yes".
    Add(Day(2), "Gamma", "third text", {}, true);
    {
        // The scope closes this handle before MakePage, so the page reads the changed
        // configuration.
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetEnabled(DiaryConfig::Mood, true);
        db->config.SetEnabled(DiaryConfig::Real1, true);
        db->config.SetCaption(DiaryConfig::Real1, "Temp");
        db->config.SetEnabled(DiaryConfig::Integer1, false);
        ASSERT_TRUE(db->WriteConfig());
    }
    auto page = MakePage();
    const QStringList files = PrintAll(*page, false);
    // The first message shown is the body-map question, asked once for the whole print and not
    // once per entry.
    EXPECT_EQ(Messages().value(0), QStringLiteral("Print body pain map after each entry?"));
    // One PDF per entry means every entry was printed as its own job.
    ASSERT_EQ(files.size(), 3);
    const QString one = Pages(files[0]).join(QString());
    EXPECT_TRUE(one.contains(QStringLiteral("Quilla (tm) Suite - Diary Entry")));
    EXPECT_TRUE(one.contains(QStringLiteral("Tuesday, March 10, 2026 at 12:00:00 - Description: "
                                            "Alpha - Voice: No")));
    EXPECT_TRUE(one.contains(QStringLiteral("first text")));
    // Real1 was never set on the entry, yet it prints under its caption with two decimals;
    // Integer1 is disabled and is left out.
    EXPECT_TRUE(one.contains(QStringLiteral("Temp= 0.00")));
    EXPECT_TRUE(one.contains(QStringLiteral("Mood: ")));
    // Each job holds only its own entry's text.
    EXPECT_FALSE(one.contains(QStringLiteral("second text")));
    // An entry added with an empty description prints "n/a" in place of it.
    EXPECT_TRUE(Pages(files[1]).join(QString()).contains(QStringLiteral("Description: n/a")));
    const QString three = Pages(files[2]).join(QString());
    EXPECT_TRUE(three.contains(QStringLiteral("Voice: Yes")));
    EXPECT_TRUE(three.contains(QStringLiteral("third text")));
}

TEST_F(PrintingTest, SelectionPrintsOnlyTheSelectedEntry)
{
    Add(Day(0), "Alpha", "first text");
    Add(Day(1), "Beta", "second text");
    auto page = MakePage(); // the last entry is selected
    // With the Selection range only the entry shown on the page prints, so only one file is
    // produced.
    const QStringList files = PrintAll(*page, false, PrintService::Range::Selection);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(Pages(files[0]).join(QString()).contains(QStringLiteral("second text")));
}

TEST_F(PrintingTest, ADiaryTypeTextPrintsUnderItsNameWithoutParameterLines)
{
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetDiaryTypeName(1, "Dreams");
        db->config.SetEnabled(DiaryConfig::Mood, true);
        ASSERT_TRUE(db->WriteConfig());
    }
    Add(Day(0), "Night", "main text", {"", "flying over the sea", "", "", ""});
    auto page = MakePage();
    // Selector index 2 is the text given second in the list, and its type was named at 1. The
    // print follows the text the viewer shows, not the main text.
    page->Viewer()->DiaryPage()->ChooseText(2);
    const QStringList files = PrintAll(*page, false);
    ASSERT_EQ(files.size(), 1);
    const QString printed = Pages(files[0]).join(QString());
    EXPECT_TRUE(printed.contains(QStringLiteral("Quilla (tm) Suite - Dreams")));
    EXPECT_TRUE(printed.contains(QStringLiteral("flying over the sea")));
    EXPECT_FALSE(printed.contains(QStringLiteral("main text")));
    // Mood is enabled, but a diary-type text prints without the parameter lines.
    EXPECT_FALSE(printed.contains(QStringLiteral("Mood: ")));
}

TEST_F(PrintingTest, ALongTextGoesOnOverPagesEachWithTheHeader)
{
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetEnabled(DiaryConfig::Mood, true);
        ASSERT_TRUE(db->WriteConfig());
    }
    Add(Day(0), "Long", LongText(150).toStdString());
    auto page = MakePage();
    const QStringList files = PrintAll(*page, false);
    ASSERT_EQ(files.size(), 1);
    const QStringList pages = Pages(files[0]);
    // 150 lines of text must run onto at least three pages for the page-break checks to mean
    // anything.
    ASSERT_GE(pages.size(), 3);
    QString all;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Quilla (tm) Suite - Diary Entry"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Description: Long"))) << p;
        // The header and the description repeat on every page, but the parameter lines appear only
        // on the first page.
        EXPECT_EQ(pages[p].contains(QStringLiteral("Mood: ")), p == 0) << p;
        all += pages[p];
    }
    // Every paragraph once: nothing lost or doubled where a page ends.
    for (int i = 1; i <= 150; ++i) {
        // The trailing " of" keeps "Paragraph 1" from also matching paragraphs 10 to 19 and 100 to
        // 150, so a count of exactly 1 means no line was dropped or repeated at a page break.
        EXPECT_EQ(all.count(QStringLiteral("Paragraph %1 of").arg(i)), 1) << i;
    }
}

TEST_F(PrintingTest, BodyMapGoesUnderTheTextOrOnAPageOfItsOwn)
{
    Add(Day(0), "Short", "a short text");
    Add(Day(1), "Full", LongText(48).toStdString());
    {
        auto db = Open();
        // Position 0 holds the Day(0) entry, "Short"; the "Full" entry keeps no region set.
        db->current_index = 0;
        ASSERT_TRUE(db->ReadEntry(false));
        db->entry.SetBodyRegion(2, 6);
        db->entry.SetBodyRegion(15, 3);
        ASSERT_TRUE(db->WriteEntryRecord(0));
    }
    auto page = MakePage();
    const QStringList files = PrintAll(*page, true);
    ASSERT_EQ(files.size(), 2);
    const QStringList shortPages = Pages(files[0]);
    // A short text leaves room for the map on the same page.
    ASSERT_EQ(shortPages.size(), 1);
    EXPECT_TRUE(shortPages[0].contains(QStringLiteral("Pinning")));
    EXPECT_TRUE(shortPages[0].contains(QStringLiteral("Burning")));
    // The Full entry's map, which has no region set, shows 18 "n/a". The two regions set here
    // print by name in place of two of them, which leaves 16.
    EXPECT_EQ(shortPages[0].count(QStringLiteral("n/a")), 16);

    // A text that ends near the bottom of its page: the map follows on an extra page.
    const QStringList fullPages = Pages(files[1]);
    // The 48 lines end near the bottom of a page, so the map needs a page of its own after the
    // text.
    ASSERT_GE(fullPages.size(), 2);
    EXPECT_EQ(fullPages.last().count(QStringLiteral("n/a")), 18);
    EXPECT_FALSE(fullPages.last().contains(QStringLiteral("Paragraph")));
    // The extra page still carries the header with the description, but none of the entry's text.
    EXPECT_TRUE(fullPages.last().contains(QStringLiteral("Description: Full")));
    EXPECT_EQ(fullPages.first().count(QStringLiteral("n/a")), 0);
}

TEST_F(PrintingTest, AMapThatNoPageHoldsIsLeftOutAndTheEntryStillPrints)
{
    // A header font so large that a fresh page has no room left for the figures.
    SettingsStore::WriteSettingInt(QStringLiteral("Print Head Size"), 230);
    Add(Day(0), "Big", "text");
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    db->current_index = 0;
    ASSERT_TRUE(db->ReadEntry(true));
    PrintService::SetNextOutputPdf(pdf, PrintService::Range::All);
    // After SetNextOutputPdf, Ask returns a target that writes to the PDF without a dialog.
    std::optional<quilla::platform::PrintTarget> target = PrintService::Ask(nullptr, {});
    ASSERT_TRUE(target.has_value());
    EntryPrinter printer(*target, 0, true);
    // Printing still reports success when the map cannot be placed; MapLeftOut is the only sign
    // that the map was dropped.
    ASSERT_TRUE(printer.PrintEntry(db->config, db->entry, QStringLiteral("text")));
    EXPECT_TRUE(printer.MapLeftOut());
    const QStringList pages = Pages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    // The page-count limit shows that the printer did not keep adding fresh pages in search of
    // room for the map.
    EXPECT_LE(pages.size(), 3);
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("text")));
}

TEST_F(PrintingTest, PicturesPrintWithinThePaperEachOnOnePage)
{
    // A small picture, one far wider than the paper and one far taller than a page.
    Add(Day(0), "Pictures",
        TextWithPictures(QStringLiteral("At the lake. "), {{200, 100}, {1600, 160}, {160, 1600}},
                         {{200, 100}, {3000, 300}, {300, 3000}}));
    auto page = MakePage();
    const QStringList files = PrintAll(*page, false);
    ASSERT_EQ(files.size(), 1);
    const QStringList pages = Pages(files[0]);
    ASSERT_GE(pages.size(), 1);
    EXPECT_LE(pages.size(), 4);
    // "The end." is expected after the pictures, so text that follows them must survive the pages
    // they push forward.
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("The end.")));

    // Each picture is seen on one page only: one cut between pages would show on both.
    QProcess render;
    const QString prefix = QString::fromStdString(folder + "/page");
    // pdftoppm renders each page at 20 dpi into prefix-N.png. That low resolution is enough to
    // find a picture's colour and keeps the pixel scan short.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"),
                                              QStringLiteral("-png"), files[0], prefix});
    ASSERT_TRUE(render.waitForFinished(30000));
    for (int picture = 0; picture < 3; ++picture) {
        SCOPED_TRACE(picture);
        // Picture i is expected in hue 0, 90 or 180 at saturation 200 and value 220.
        const QColor colour = QColor::fromHsv(picture * 90, 200, 220);
        int seenOn = 0;
        for (int n = 1; n <= pages.size(); ++n) {
            const QImage shot(prefix + QStringLiteral("-%1.png").arg(n));
            ASSERT_FALSE(shot.isNull());
            int pixels = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // A pixel matches when its three channel differences add up to less than 40,
                    // which allows for the shading that a 20 dpi render blends into the colour.
                    if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                            std::abs(c.blue() - colour.blue()) <
                        40) {
                        ++pixels;
                    }
                }
            }
            // A page counts as showing the picture only when more than 12 pixels match, so a few
            // stray pixels of a near colour do not count.
            seenOn += pixels > 12 ? 1 : 0;
        }
        // A picture split across a page break would be seen on two pages, and a dropped one on
        // none.
        EXPECT_EQ(seenOn, 1);
    }
}
