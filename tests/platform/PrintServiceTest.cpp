/*
 * Exercises the print service through its test seam, and once through the real dialog. Each
 * fixture test queues an answer with SetNextOutputPdf or QueueCancel before calling Ask, then
 * inspects the returned target: the files it wrote, whether selection-only was chosen, and the
 * logged requests. PrintText stands in for a real printout by laying HTML out on the target's
 * printer. PdfText reads the resulting PDF back through the pdftotext tool, so the tests check the
 * printed text and not just that a file exists. The fixture holds a PlatformTestMode, while the
 * dialog test has none and first asserts that the seam is off.
 */
#include "platform/PrintService.h"

#include "platform/PlatformTestMode.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quilla::platform;

namespace {

// Keeps only the permission bits for owner, group and others, and returns 0 when stat fails, so a
// missing file can never pass a 0600 check.
unsigned Mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

QString PdfText(const QString& path)
{
    QProcess process;
    // The "-" output argument sends the text to standard output; a tool that is missing or runs
    // past 30 seconds yields an empty string, so the callers' contains() checks fail instead of
    // hanging.
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints one document the way the program's printouts draw rich text.
void PrintText(PrintTarget& target, const QString& name, const QString& html)
{
    // Each call starts the next document on the same target, which is how the numbered-files test
    // gets three separate PDFs from one Ask.
    QPrinter& printer = target.BeginDocument(name);
    QTextDocument doc;
    // Laying out against the printer makes font metrics use printer device pixels, matching the
    // width set below.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(html);
    // Wraps the text to the printable page width, in the same device pixels as the layout.
    doc.setTextWidth(printer.pageRect(QPrinter::DevicePixel).width());
    // The painter finishes the page and the PDF when it goes out of scope at the end of this
    // function, so the file is complete before the caller reads it.
    QPainter painter(&printer);
    // A failed ASSERT only leaves this helper; the calling test keeps running and then fails on
    // its own checks.
    ASSERT_TRUE(painter.isActive());
    doc.drawContents(&painter);
}

class PrintServiceTest : public ::testing::Test
{
protected:
    // Every test writes into dir_, so a temporary directory that couldn't be made stops the test
    // at once.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QTemporaryDir dir_;
    // Lives for the whole test so Ask answers from the queue instead of opening a dialog.
    PlatformTestMode platform_;
};

} // namespace

TEST_F(PrintServiceTest, QueuedPdf_PrintsATextDocumentThatReadsBack)
{
    const QString pdf = dir_.filePath(QStringLiteral("entry.pdf"));
    // The next Ask takes this path as the user's answer instead of showing the dialog.
    PrintService::SetNextOutputPdf(pdf);
    auto target = PrintService::Ask(nullptr, PrintRequest{});
    ASSERT_TRUE(target.has_value());
    PrintText(*target, QStringLiteral("Quilla (tm) Suite Diary Entry"),
              QStringLiteral("<h1>Quilla (tm) Suite - Diary Entry</h1><p>Walked to the lake "
                             "&amp; back.</p>"));
    // One document gives exactly one file, at the queued path unchanged.
    EXPECT_EQ(target->OutputFiles(), QStringList{pdf});
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Quilla (tm) Suite - Diary Entry")))
        << text.toStdString();
    // The &amp; entity must come back as a plain ampersand, which shows the HTML was parsed rather
    // than printed raw.
    EXPECT_TRUE(text.contains(QStringLiteral("Walked to the lake & back.")));
}

TEST_F(PrintServiceTest, SeveralDocuments_GoToNumberedFiles)
{
    const QString pdf = dir_.filePath(QStringLiteral("entries.pdf"));
    PrintService::SetNextOutputPdf(pdf);
    auto target = PrintService::Ask(nullptr, PrintRequest{});
    ASSERT_TRUE(target.has_value());
    for (int i = 1; i <= 3; ++i) {
        PrintText(*target, QStringLiteral("Entry"),
                  QStringLiteral("<p>Entry number %1</p>").arg(i));
    }
    // The first document keeps the queued name; later ones get -2, -3 before the extension, so
    // entries.pdf is followed by entries-2.pdf and entries-3.pdf.
    const QStringList files = {pdf, dir_.filePath(QStringLiteral("entries-2.pdf")),
                               dir_.filePath(QStringLiteral("entries-3.pdf"))};
    ASSERT_EQ(target->OutputFiles(), files);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PdfText(files[i]).contains(QStringLiteral("Entry number %1").arg(i + 1)))
            << files[i].toStdString();
        // Entries are private: their printouts are readable by their owner only.
        EXPECT_EQ(Mode(files[i]), 0600u) << files[i].toStdString();
    }
}

TEST_F(PrintServiceTest, Range_FollowsThePresetOrTheQueuedChoiceWhereSelectionIsOffered)
{
    struct Case
    {
        PrintRequest request;
        PrintService::Range range;
        bool selection;
    };
    const PrintRequest listPrint{true, true, false};
    const PrintRequest graphPrint{false, false, false};
    // AsPreset keeps what the request presets, so a list print with selection preset gives
    // selection-only and one without the preset does not. An explicit Selection choice only counts
    // where the request offers selection, so the graph print, which offers none, still prints
    // everything.
    const std::vector<Case> cases = {
        {listPrint, PrintService::Range::AsPreset, true},
        {listPrint, PrintService::Range::All, false},
        {PrintRequest{true, false, false}, PrintService::Range::AsPreset, false},
        {PrintRequest{true, false, false}, PrintService::Range::Selection, true},
        {graphPrint, PrintService::Range::Selection, false},
    };
    for (const Case& c : cases) {
        // All cases reuse x.pdf; only SelectionOnly is compared, so nothing is printed into it.
        PrintService::SetNextOutputPdf(dir_.filePath(QStringLiteral("x.pdf")), c.range);
        auto target = PrintService::Ask(nullptr, c.request);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->SelectionOnly(), c.selection);
    }
    // Every Ask is logged, one per case, with the request as passed.
    ASSERT_EQ(PrintService::Requests().size(), cases.size());
    EXPECT_TRUE(PrintService::Requests()[0].selectionPreset);
}

TEST_F(PrintServiceTest, CancelOrNothingQueued_GivesNoPrinterAndWritesNothing)
{
    // Only one cancel is queued: the first Ask consumes it, and the second finds nothing queued
    // and is declined as well.
    PrintService::QueueCancel();
    EXPECT_FALSE(PrintService::Ask(nullptr, PrintRequest{}).has_value());
    EXPECT_FALSE(PrintService::Ask(nullptr, PrintRequest{}).has_value());
    EXPECT_EQ(PrintService::Requests().size(), 2u);
    // A declined print must not leave even an empty file behind.
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST(PrintDialogTest, RealDialog_OffersTheCallersChoicesAndCancels)
{
    // Without a PlatformTestMode, Ask opens the real QPrintDialog.
    ASSERT_FALSE(PrintService::SeamEnabled());
    QAbstractPrintDialog::PrintDialogOptions options;
    QAbstractPrintDialog::PrintRange range = QAbstractPrintDialog::AllPages;
    // The zero-delay timer fires once the dialog's modal loop is running; it records what Ask
    // offered and rejects the dialog so that Ask can return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no print dialog appeared";
            QApplication::activeModalWidget()->close();
            return;
        }
        options = dialog->options();
        range = dialog->printRange();
        dialog->reject();
    });
    EXPECT_FALSE(PrintService::Ask(nullptr, PrintRequest{true, true, false}).has_value());
    // Only selection is offered for this request; page ranges and the current page are not.
    EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    EXPECT_EQ(range, QAbstractPrintDialog::Selection);
    // Printing to a file stays off unless no printer is installed at all.
    EXPECT_EQ(options.testFlag(QAbstractPrintDialog::PrintToFile),
              QPrinterInfo::availablePrinterNames().isEmpty());
}
