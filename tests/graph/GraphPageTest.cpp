// The graph page, driven offscreen by its control ids: filling, drawing on selection, the
// picture, the printout, hover and double click.

#include "AccessibilityAudit.h"
#include "GraphFixture.h"
#include "controls/CCustomListCtrl.h"
#include "graph/CQuillaDlgGraph.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphPlotBuilder.h"
#include "modulekit/ShellServices.h"
#include "platform/AppIdentity.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>

using namespace quilla::platform;
using Page = CQuillaDlgGraph;
using E = EntryRecord;

namespace {

// Adds entry helpers, a shown page and pixel checks to the diary fixture; out is a temporary
// folder for the pictures and PDFs the tests write.
class GraphPageTest : public GraphFixture
{
protected:
    // Five entries, moods -2..+2, each with its dream scale at 0.
    void AddFiveEntries()
    {
        for (int d = 0; d < 5; ++d) {
            AddEntryWith(Day(d), [d](E& e) {
                // Mood runs d - 2, so entries 0 to 4 hold -2, -1, 0, +1, +2.
                e.Set(E::kMood, std::int8_t(d - 2));
                e.Set(E::kScale5, std::int8_t(0));
            });
        }
    }
    // Gives a page sized and shown, then refilled from the session, with queued events handled so
    // that its list and canvas are already drawn when the test starts.
    std::unique_ptr<Page> ShownPage()
    {
        auto page = std::make_unique<Page>(session);
        page->resize(600, 471);
        page->show();
        page->Refill();
        QApplication::processEvents();
        return page;
    }
    static std::vector<float> Values(const Page& page, int series)
    {
        // The canvas keeps the last plot it drew; this assumes one was drawn and that the series
        // index exists.
        return page.Canvas()->Drawn()->series[std::size_t(series)].values;
    }
    // Whether the picture holds a pixel of exactly that colour.
    static bool Holds(const QImage& image, QColor colour)
    {
        // Conversion to RGB32 makes every scan line an array of QRgb, whatever the saved file's
        // format, so the cast below is valid.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                if (qRed(line[x]) == colour.red() && qGreen(line[x]) == colour.green() &&
                    qBlue(line[x]) == colour.blue()) {
                    return true;
                }
            }
        }
        return false;
    }
    static QStringList Messages()
    {
        QStringList texts;
        for (const auto& shown : MessageBox::Shown()) {
            texts << shown.text;
        }
        return texts;
    }
    QTemporaryDir out;
};

// Opening selects only the last row (mood +2). Selecting rows 3, 1, 0 still plots entries in date
// order 0, 1, 3, with moods -2, -1, +1.
TEST_F(GraphPageTest, OpeningSelectsAndDrawsTheLastEntryAndSelectionsRedrawInDateOrder)
{
    AddFiveEntries();
    auto page = ShownPage();
    ASSERT_EQ(page->List()->GetRowCount(), 5);
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{4});
    ASSERT_TRUE(page->Canvas()->Drawn());
    EXPECT_EQ(Values(*page, 0), std::vector<float>{2.0F});

    page->List()->DeselectAll();
    for (int row : {3, 1, 0}) {
        page->List()->SelectRow(row);
    }
    QApplication::processEvents();
    EXPECT_EQ(page->PlottedEntries(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Values(*page, 0), (std::vector<float>{-2.0F, -1.0F, 1.0F}));
    // The dream scale stored as 0 is drawn as a bar at 0.3, as in the builder case
    // DreamZeroAsBarStandsAtPointThree.
    EXPECT_EQ(Values(*page, 1), (std::vector<float>{0.3F, 0.3F, 0.3F})); // dream as bars

    // With every row deselected the last drawing stays.
    page->List()->DeselectAll();
    QApplication::processEvents();
    // Three points remain from the previous selection, and no message is shown.
    ASSERT_TRUE(page->Canvas()->Drawn());
    EXPECT_EQ(page->Canvas()->Drawn()->PointCount(), 3);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GraphPageTest, SwitchingTheDataKindRedrawsTheSameEntriesAndKeepsOnlyTheNewTexts)
{
    // Fibromyalgia series 3 and 24 are made visible; after the switch they give the one Sleep
    // series and one text per entry at height 6.
    Configure([](DiaryConfig&, GraphConfig& g) {
        for (int k : {3, 24}) {
            SeriesStyle s = g.FibroSeries(k);
            s.visible = true;
            g.SetFibroSeries(k, s);
        }
    });
    AddFiveEntries();
    auto page = ShownPage();
    page->List()->SelectRow(0);
    page->List()->SelectRow(2);
    QApplication::processEvents();
    // Diary data: five texts per entry (yes/no 1 and 2, real 1, integer 1, weather).
    EXPECT_EQ(page->Canvas()->Drawn()->annotations.size(), 15u);
    // Each row of texts is named in the legend (and so in the PNG), beside the curves.
    QStringList legendNames;
    for (int i = 0; i < page->Canvas()->legend->itemCount(); ++i) {
        // Only plottable legend items carry a name to check; any other legend item is skipped.
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(page->Canvas()->legend->item(i))) {
            legendNames << item->plottable()->name();
        }
    }
    for (const char* row : {"Menstruus", "Copulation", "Temperature", "Weight", "Weather"}) {
        EXPECT_TRUE(legendNames.contains(QLatin1String(row)))
            << row << " in " << legendNames.join(", ").toStdString();
    }

    // Setting the index alone does not redraw the page; the activated signal is emitted by hand as
    // a user's choice would emit it.
    page->DataSelector()->setCurrentIndex(1);
    emit page->DataSelector()->activated(1);
    QApplication::processEvents();
    // Switching the data kind keeps the same selection, so the fibromyalgia plot covers entries 0,
    // 2 and 4.
    EXPECT_EQ(page->List()->GetSelectedRows(), (std::vector<int>{0, 2, 4}));
    const GraphPlot& plot = *page->Canvas()->Drawn();
    ASSERT_EQ(plot.SeriesCount(), 1);
    EXPECT_EQ(plot.series[0].name, "Sleep");
    EXPECT_EQ(plot.annotations.size(), 3u);
    for (const GraphAnnotation& a : plot.annotations) {
        EXPECT_EQ(a.height, 6.0);
    }
}

TEST_F(GraphPageTest, NothingVisibleWarnsWithTheProgramTitleAndClearsTheLastDrawing)
{
    AddFiveEntries();
    auto page = ShownPage();
    ASSERT_TRUE(page->Canvas()->Drawn());
    page->DataSelector()->setCurrentIndex(1); // no fibromyalgia series is visible by default
    emit page->DataSelector()->activated(1);
    // Exactly one message is shown, with the program title as its caption, since the builder marks
    // this message as titled.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, GraphPlotBuilder::kNothingToPlot);
    EXPECT_EQ(MessageBox::Shown()[0].caption, AppIdentity::AppTitle());
    // The diary's curves must not stay on screen under the fibromyalgia label.
    EXPECT_FALSE(page->Canvas()->Drawn().has_value());
    // Both the kept plot and the canvas's plottables are cleared.
    EXPECT_EQ(page->Canvas()->plottableCount(), 0);
}

TEST_F(GraphPageTest, PictureIsEightHundredBySixHundredInTheSeriesColours)
{
    AddFiveEntries();
    auto page = ShownPage();
    page->List()->SelectRow(0);
    QApplication::processEvents();
    const QString path = out.filePath("graph.png");
    // The file dialog answers with the queued path, so the save runs with no dialog shown.
    FileDialog::QueueChoice(path);
    page->Command(Page::kSaveImage);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    // Each colour must match exactly in its red, green and blue; a line drawn with antialiasing
    // still has to contain at least one pure pixel.
    EXPECT_TRUE(Holds(image, QColor(196, 196, 196))); // background
    EXPECT_TRUE(Holds(image, QColor(255, 0, 0)));     // mood line
    EXPECT_TRUE(Holds(image, QColor(0, 255, 0)));     // dream bars
    EXPECT_TRUE(Holds(image, QColor(0, 0, 255)));     // fatigue bars
    EXPECT_TRUE(Messages().isEmpty());
    // The user bits are masked out before comparing, and what remains must be owner read and write
    // only, with no group or other bits.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner); // private, like the diary
}

TEST_F(GraphPageTest, PictureThatCannotBeWrittenIsReported)
{
    AddFiveEntries();
    auto page = ShownPage();
    // The folder missing does not exist, so writing the picture fails and one message must report
    // it.
    FileDialog::QueueChoice(out.filePath("missing/graph.png"));
    page->Command(Page::kSaveImage);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_THAT(Messages()[0].toStdString(), ::testing::HasSubstr("Unable to save the graph"));
}

TEST_F(GraphPageTest, PrintingWritesOnePageWithTheGraphAndCancellingPrintsNothing)
{
    AddFiveEntries();
    auto page = ShownPage();
    // With the print dialog cancelled, no file may appear in the folder.
    PrintService::QueueCancel();
    page->Command(Page::kPrint);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    const QString pdf = out.filePath("graph.pdf");
    PrintService::SetNextOutputPdf(pdf);
    page->Command(Page::kPrint);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess render;
    // Renders the printed PDF at 40 dpi into page*.png files in the same folder; pdftoppm must be
    // installed, and the wait is at most 30 seconds.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                              QStringLiteral("40"), pdf, out.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("page*.png")});
    // The graph must fit on a single printed page.
    ASSERT_EQ(pages.size(), 1);
    const QImage image(out.filePath(pages[0]));
    EXPECT_TRUE(Holds(image, QColor(196, 196, 196)));
    // The corner lies in the 0.8 inch margin: white paper.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GraphPageTest, HoverTellsDateAndValueAndDoubleClickAsksForTheEntry)
{
    AddFiveEntries();
    auto page = ShownPage();
    for (int row = 0; row < 5; ++row) {
        page->List()->SelectRow(row);
    }
    QApplication::processEvents();
    GraphCanvas* canvas = page->Canvas();
    // Replotting first makes the pixel coordinates PlaceOf and PointAt use match the current
    // layout.
    canvas->replot();
    // The position of point 2 of series 0: the third entry's mood, which is 0.
    const QPointF moodOfThird = canvas->PlaceOf(2, 0);
    ASSERT_EQ(canvas->PointAt(moodOfThird), 2);
    // 40 pixels below the point lies outside the hit area, so no point is found.
    EXPECT_EQ(canvas->PointAt(moodOfThird + QPointF(0, 40)), std::nullopt);
    // The bars of dream, fatigue and shape stand at 0.3; the hover tells the entry's 0.
    EXPECT_EQ(canvas->PointText(2).toStdString(),
              "16 - Dec - 2026, Wed  09:05:00\nMood: 0\nDream: 0\nFatigue: 0\nShape: 0");

    std::vector<int> asked;
    // Records each entry the page asks to show and checks the page passes itself as the parent;
    // ShellServices::Clear in TearDown removes this shower.
    ShellServices::SetEntryShower([&](QWidget* from, int index) {
        EXPECT_EQ(from, page.get());
        asked.push_back(index);
    });
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, moodOfThird.toPoint());
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, (moodOfThird + QPointF(0, 40)).toPoint());
    // Only the double click on the point asks for an entry (index 2); the one beside it asks for
    // nothing.
    EXPECT_EQ(asked, std::vector<int>{2});
}

TEST_F(GraphPageTest, ColumnWidthsAreKeptAndEveryControlIsNamed)
{
    AddFiveEntries();
    {
        auto page = ShownPage();
        EXPECT_EQ(page->List()->GetColumnWidth(0), 110);
        EXPECT_EQ(page->List()->GetColumnAlignment(4), Qt::AlignHCenter);
        EXPECT_THAT(AccessibilityAudit::UnnamedControls(page.get()), ::testing::IsEmpty());
        page->List()->SetColumnWidth(2, 90);
    }
    auto page = ShownPage();
    EXPECT_EQ(page->List()->GetColumnWidth(2), 90);
}

TEST_F(GraphPageTest, ClosingTheDiaryEmptiesThePage)
{
    AddFiveEntries();
    auto page = ShownPage();
    // Deselecting the session alone, with no call on the page, must empty its list, its canvas and
    // its plotted entries.
    session.Deselect(); // another diary chosen, or none
    EXPECT_EQ(page->List()->GetRowCount(), 0);
    EXPECT_FALSE(page->Canvas()->Drawn());
    EXPECT_TRUE(page->PlottedEntries().empty());
}

} // namespace
