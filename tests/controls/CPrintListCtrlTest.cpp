/*
 * Tests printing a list control to PDF. The fixture fixes the clock and builds a three-column list
 * whose middle column has zero width. PrintService seams turn the next print dialog into a PDF
 * file with a chosen range, or into a cancel. Each test prints through CPrintListCtrl, converts
 * the PDF into per-page text with an external converter, and checks headers, row items and page
 * counts. RowsPerPage repeats the pager's row placement with the same printer settings, so the
 * expected page fill comes from the layout itself.
 */
#include "controls/CPrintListCtrl.h"

#include "SkinScope.h"
#include "controls/CCustomListCtrl.h"
#include "controls/PrintPager.h"
#include "platform/Clock.h"
#include "platform/PlatformTestMode.h"
#include "platform/PrintService.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

const QString kTitle = QStringLiteral("Quilla (tm) Suite - Reminders");

// The pages of a PDF as text, one string per page.
QStringList PdfPages(const QString& path)
{
    QProcess process;
    // The converter keeps the layout and writes the text to standard output, which "-" selects.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // If the run does not finish within 30 seconds, no pages are returned, and the page-count
    // assertions then fail.
    if (!process.waitForFinished(30000)) {
        return {};
    }
    // Form feeds separate the pages. A trailing form feed would leave an empty last piece, which
    // is dropped next.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

class ListPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fixed clock makes the date line printed on every page predictable.
        Clock::SetNow(QDateTime(QDate(2026, 12, 14), QTime(14, 3, 7)));
        list.InsertColumn(0, QStringLiteral("Reminder"), 120);
        // This zero-width column is the one the printout must leave out.
        list.InsertColumn(1, QStringLiteral("Secret"), 0);
        list.InsertColumn(2, QStringLiteral("Amount"), 80, Qt::AlignRight);
    }
    void Fill(int rows)
    {
        std::vector<ListRowData> data;
        for (int i = 1; i <= rows; ++i) {
            // Names are padded to three digits, so the pattern Item\d{3} finds each one. The third
            // column holds i * 7, so row 3 shows 21.
            data.push_back({{QStringLiteral("Item%1").arg(i, 3, 10, QLatin1Char('0')),
                             QStringLiteral("hidden%1").arg(i), QString::number(i * 7)},
                            i,
                            false});
        }
        list.AppendRows(std::move(data));
    }
    QString Pdf(const QString& name) const { return dir.filePath(name); }
    // Every "ItemNNN" in the text, in order.
    static QStringList Items(const QString& text)
    {
        QStringList items;
        static const QRegularExpression item(QStringLiteral("Item\\d{3}"));
        for (const auto& match : item.globalMatch(text)) {
            items << match.captured();
        }
        return items;
    }

    // How many rows the layout puts on one page, from the page geometry of the same printer.
    int RowsPerPage()
    {
        // The measurement queues its own PDF output, so it does not consume the output the
        // printout under test used.
        PrintService::SetNextOutputPdf(Pdf(QStringLiteral("measure.pdf")));
        auto target = PrintService::Ask(nullptr, PrintRequest{});
        if (!target) {
            return 0;
        }
        PrintPager pager(*target, PrintPager::Settings::Read(), kTitle);
        if (!pager.Begin()) {
            return 0;
        }
        const int body = pager.BodyHeight();
        // The first row's top lies below the column header: page start, plus one body height for
        // the header, plus the gap after it.
        const int firstRow = pager.StartPage() + body + PrintPager::kAfterColumnHeader;
        int rows = 0;
        // Example: with first row 100, body 20, gap 2 and printable height 400, a row fits while y
        // is at most 380, so rows go at 100, 122, … 364, which makes 13 rows.
        for (int y = firstRow; y + body <= pager.PrintableHeight();
             y += body + PrintPager::kAfterRow) {
            ++rows;
        }
        return rows;
    }

    // Skin and platform modes are declared first, so the list and directory are built under them
    // and destroyed before them.
    SkinScope skin;
    PlatformTestMode platform;
    QTemporaryDir dir;
    CCustomListCtrl list;
};

} // namespace

TEST_F(ListPrintTest, TwoHundredRows_PageWithHeadersAndLoseOrDoubleNoRow)
{
    Fill(200);
    PrintService::SetNextOutputPdf(Pdf(QStringLiteral("list.pdf")), PrintService::Range::All);
    CPrintListCtrl printout;
    printout.AttachList(&list);
    ASSERT_TRUE(printout.PrintList(nullptr, kTitle));

    const QStringList pages = PdfPages(Pdf(QStringLiteral("list.pdf")));
    ASSERT_GE(pages.size(), 2);
    QStringList all;
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        // Page numbers count from 1 in page order.
        EXPECT_TRUE(page.contains(QStringLiteral("Page # %1").arg(i + 1))) << page.toStdString();
        EXPECT_TRUE(page.contains(kTitle));
        EXPECT_TRUE(page.contains(QStringLiteral("Monday, December 14, 2026 at 14:03:07")));
        EXPECT_TRUE(page.contains(QStringLiteral("Reminder")));
        EXPECT_FALSE(Items(page).isEmpty()) << "page " << i + 1 << " has rows";
        all << Items(page);
    }
    // Every page but the last is as full as the paging rule allows: a row goes on when its
    // top plus the body height stays within the printable height.
    const int perPage = RowsPerPage();
    ASSERT_GT(perPage, 10);
    // This is ceiling division: at 45 rows per page, 200 rows need 5 pages.
    EXPECT_EQ(pages.size(), (200 + perPage - 1) / perPage);
    for (int i = 0; i + 1 < pages.size(); ++i) {
        EXPECT_EQ(Items(pages[i]).size(), perPage) << "page " << i + 1;
    }
    // Joined in page order, all 200 names appear once and in sequence, so no row was lost or
    // printed twice.
    ASSERT_EQ(all.size(), 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(all[i], QStringLiteral("Item%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    }
    // The print dialog offered All and Selection, preset to Selection, and no file output.
    ASSERT_GE(PrintService::Requests().size(), 1u);
    EXPECT_TRUE(PrintService::Requests()[0].offerSelection);
    EXPECT_TRUE(PrintService::Requests()[0].selectionPreset);
    EXPECT_FALSE(PrintService::Requests()[0].allowPrintToFile);
}

TEST_F(ListPrintTest, ZeroWidthColumn_IsLeftOut)
{
    Fill(3);
    PrintService::SetNextOutputPdf(Pdf(QStringLiteral("cols.pdf")), PrintService::Range::All);
    CPrintListCtrl printout;
    printout.AttachList(&list);
    ASSERT_TRUE(printout.PrintList(nullptr, kTitle));
    const QString text = PdfPages(Pdf(QStringLiteral("cols.pdf"))).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Amount")));
    // 21 is row 3's amount, 3 * 7, which proves the right-aligned column printed.
    EXPECT_TRUE(text.contains(QStringLiteral("21")));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("hidden")));

    // With 10 passed in, the first width is (8 + 1) * 10 = 90, from the eight letters of its
    // longest text plus one.
    const std::vector<CPrintListCtrl::Column> columns = printout.PrintedColumns(10);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].width, (8 + 1) * 10) << "\"Reminder\" is the longest text";
    EXPECT_EQ(columns[1].column, 2);
    EXPECT_EQ(columns[1].alignment, Qt::AlignRight);
}

TEST_F(ListPrintTest, Selection_PrintsOnlySelectedRows_AndWithNoneOnePageOfHeader)
{
    Fill(30);
    // Rows 4 and 17 are zero-based, so they print as Item005 and Item018.
    list.SelectRow(4);
    list.SelectRow(17);
    // No range is forced here, so the dialog's preset decides.
    PrintService::SetNextOutputPdf(Pdf(QStringLiteral("some.pdf")));
    CPrintListCtrl some;
    some.AttachList(&list);
    ASSERT_TRUE(some.PrintList(nullptr, kTitle));
    EXPECT_TRUE(some.SelectionOnly()) << "Selection is preset";
    EXPECT_EQ(Items(PdfPages(Pdf(QStringLiteral("some.pdf"))).join(QString())),
              (QStringList{QStringLiteral("Item005"), QStringLiteral("Item018")}));

    list.DeselectAll();
    PrintService::SetNextOutputPdf(Pdf(QStringLiteral("none.pdf")), PrintService::Range::Selection);
    CPrintListCtrl none;
    none.AttachList(&list);
    ASSERT_TRUE(none.PrintList(nullptr, kTitle));
    const QStringList pages = PdfPages(Pdf(QStringLiteral("none.pdf")));
    // An empty selection still prints one page with its headers.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page # 1")));
    EXPECT_TRUE(pages[0].contains(kTitle));
    EXPECT_TRUE(Items(pages[0]).isEmpty());
}

TEST_F(ListPrintTest, PrinterIsAskedOnce_AndNoPrinterPrintsNothing)
{
    Fill(2);
    // A queued cancel makes the next dialog return no printer, so PrintList fails and writes
    // nothing.
    PrintService::QueueCancel();
    CPrintListCtrl cancelled;
    cancelled.AttachList(&list);
    EXPECT_FALSE(cancelled.PrintList(nullptr, kTitle));

    PrintService::SetNextOutputPdf(Pdf(QStringLiteral("twice.pdf")), PrintService::Range::All);
    CPrintListCtrl printout;
    printout.AttachList(&list);
    ASSERT_TRUE(printout.PrintList(nullptr, kTitle));
    // Nothing is queued any more: a second dialog would be cancelled by the seam.
    ASSERT_TRUE(printout.PrintList(nullptr, kTitle));
    // One request comes from the cancelled printout and one from the first successful print. The
    // second print reused the chosen printer without asking again.
    EXPECT_EQ(PrintService::Requests().size(), 2u);
    // The second output is written next to the first, with "-2" added to its name.
    EXPECT_EQ(Items(PdfPages(Pdf(QStringLiteral("twice-2.pdf"))).join(QString())).size(), 2);
}
