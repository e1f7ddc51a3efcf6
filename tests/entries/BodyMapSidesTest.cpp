// The body map's two figures in print: regions 1 to 10 belong to the body seen from behind,
// as on the body page, in the entry printout and in the health report alike. The figures are
// drawn in two plain colours; the PDF is rendered and the printed name of region 1 is looked
// for beside the right figure.

#include "EntriesTest.h"
#include "entries/EntryPrinter.h"
#include "entries/HealthReport.h"
#include "platform/PrintService.h"
#include "platform/PrintTarget.h"
#include "skin/Skin.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using quilla::platform::PrintService;

namespace {

// The horizontal extent, in points, of the pixels of one colour on the first page.
struct Span
{
    int left = -1, right = -1;
};

Span Find(const QImage& page, QColor colour)
{
    Span span;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                30) {
                span.left = span.left < 0 ? x : std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span;
}

} // namespace

class BodyMapSidesTest : public EntriesTest
{
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        keptBack = Skin::BodyBackPicture();
        keptFront = Skin::BodyFrontPicture();
        Skin::SetBodyBackPicture(Picture("back.png", kBack));
        Skin::SetBodyFrontPicture(Picture("front.png", kFront));
        pdf = QString::fromStdString(folder + "/map.pdf");
        // "Pinning" in region 1 only.
        Add(Day(0), "Sore", "text");
        auto db = Open();
        db->current_index = 0;
        ASSERT_TRUE(db->ReadEntry(false));
        db->entry.SetBodyRegion(0, 6);
        ASSERT_TRUE(db->WriteEntryRecord(0));
    }
    void TearDown() override
    {
        Skin::SetBodyBackPicture(keptBack);
        Skin::SetBodyFrontPicture(keptFront);
        EntriesTest::TearDown();
    }
    QString Picture(const char* name, QColor colour) const
    {
        QImage image(110, 260, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QString::fromStdString(folder + "/") + QLatin1String(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Where the word "Pinning" ends on page n, in points; -1 when it is not there.
    double PinningRight(int n) const
    {
        QProcess process;
        const QString page = QString::number(n);
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), QStringLiteral("-f"), page, QStringLiteral("-l"),
                       page, pdf, QStringLiteral("-")});
        if (!process.waitForFinished(30000)) {
            return -1;
        }
        static const QRegularExpression word(
            QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>Pinning</word>"));
        const auto match = word.match(QString::fromUtf8(process.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toDouble() : -1;
    }
    // Page n at 72 pixels per inch, so that pixels are points.
    QImage Page(int n) const
    {
        QProcess render;
        const QString prefix = QString::fromStdString(folder + "/map");
        const QString page = QString::number(n);
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), page,
                      QStringLiteral("-l"), page, QStringLiteral("-singlefile"),
                      QStringLiteral("-png"), pdf, prefix});
        render.waitForFinished(30000);
        return QImage(prefix + QStringLiteral(".png"));
    }
    // Region 1's name is printed against the left edge of the figure seen from behind, which
    // comes first; the front figure is the second.
    void ExpectRegionOneBesideTheBack()
    {
        // The page that carries the map.
        int n = 1;
        double pinning = -1;
        for (; n <= 12 && pinning < 0; ++n) {
            pinning = PinningRight(n);
        }
        ASSERT_GE(pinning, 0) << "region 1's pain is printed";
        const QImage page = Page(n - 1);
        ASSERT_FALSE(page.isNull());
        const Span back = Find(page, kBack);
        const Span front = Find(page, kFront);
        ASSERT_GE(back.left, 0);
        ASSERT_GE(front.left, 0);
        EXPECT_LT(back.left, front.left) << "the back figure comes first";
        EXPECT_LT(pinning, back.left + 2);
        EXPECT_LT(std::abs(pinning - back.left), std::abs(pinning - front.left));
    }

    static constexpr QColor kBack{40, 170, 60};
    static constexpr QColor kFront{40, 60, 200};
    QString keptBack, keptFront, pdf;
};

TEST_F(BodyMapSidesTest, EntryPrintoutPutsRegionOneOnTheBack)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    db->current_index = 0;
    ASSERT_TRUE(db->ReadEntry(true));
    PrintService::SetNextOutputPdf(pdf, PrintService::Range::All);
    std::optional<quilla::platform::PrintTarget> target = PrintService::Ask(nullptr, {});
    ASSERT_TRUE(target.has_value());
    EntryPrinter printer(*target, 0, true);
    ASSERT_TRUE(printer.PrintEntry(db->config, db->entry, QStringLiteral("text")));
    ASSERT_FALSE(printer.MapLeftOut());
    ExpectRegionOneBesideTheBack();
}

TEST_F(BodyMapSidesTest, HealthReportPutsRegionOneOnTheBack)
{
    auto db = Open();
    const HealthReport::Data data =
        HealthReport::Collect(*db, QDate(2026, 3, 10), QDate(2026, 3, 10));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(HealthReport::Print(data, printer));
    ExpectRegionOneBesideTheBack();
}
