// bench_listctrl [rows]: fills a report list of nine columns with 100,000 rows (by default),
// in one batch and row by row, then scrolls through it page by page and prints the times.
// Runs headless unless QT_QPA_PLATFORM says otherwise.

#include "controls/CCustomListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Must match the header and width arrays and the nine texts MakeRows gives each row. The
// row-by-row fill reads texts.at(c) for every column up to this count.
constexpr int kColumns = 9;
// With three runs, Median reports the second-smallest time.
constexpr int kRepeats = 3;

// Texts like an entries list's: date, time, description, mood and parameters.
std::vector<ListRowData> MakeRows(int count)
{
    // Each row's value is its index. For example, i = 29 gives day "02", time "05:29", mood -2,
    // scale 4, weight "2.9" and steps 7.
    std::vector<ListRowData> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ListRowData row;
        row.value = i;
        row.texts.reserve(kColumns);
        row.texts << QStringLiteral("%1 - Dec - 2026, Mon").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                  << QStringLiteral("%1:%2")
                         .arg(i % 24, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                  << QStringLiteral("Walked to the lake and back, entry %1").arg(i)
                  << QString::number(i % 7 - 3) << QString::number(i % 5)
                  << QString::number((i % 1000) / 10.0, 'f', 1) << QStringLiteral("Sunny")
                  << QString::number(i % 11) << QStringLiteral("Normal");
        // Moving the row hands over its texts without copying the strings.
        rows.push_back(std::move(row));
    }
    return rows;
}

void AddColumns(CCustomListCtrl& list)
{
    const char* headers[kColumns] = {"Date",   "Time",    "Description", "Mood",    "Scale",
                                     "Weight", "Weather", "Steps",       "Priority"};
    const int widths[kColumns] = {130, 50, 260, 50, 50, 60, 70, 50, 70};
    for (int c = 0; c < kColumns; ++c) {
        list.InsertColumn(c, QString::fromLatin1(headers[c]), widths[c]);
    }
}

// Converts the timer's nanoseconds to milliseconds, keeping sub-millisecond detail.
double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Takes the vector by value, so sorting it leaves the caller's samples untouched. With an even
// count it returns the upper of the two middle values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose another, so the benchmark runs without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // A count that is not a number parses as 0 and is raised to 1.
    const int count = argc > 1 ? std::max(QString::fromLocal8Bit(argv[1]).toInt(), 1) : 100000;

    CCustomListCtrl list;
    list.resize(900, 600);
    AddColumns(list);
    list.SetFullRowSelect(true);
    // Shows the list and drains events so it has a laid-out viewport before any timing starts.
    list.show();
    QApplication::processEvents();

    std::vector<double> make;
    std::vector<double> batch;
    std::vector<double> firstPaint;
    std::vector<double> single;
    std::vector<double> clear;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        QElapsedTimer timer;
        timer.start();
        // Building the texts is timed apart from the fill, so the batch figure counts only the
        // list's own work.
        std::vector<ListRowData> rows = MakeRows(count);
        make.push_back(Ms(timer));

        timer.restart();
        list.AppendRows(std::move(rows));
        batch.push_back(Ms(timer));

        timer.restart();
        // repaint() paints at once instead of scheduling a paint, so the first-paint cost lands
        // inside this timing.
        list.viewport()->repaint();
        firstPaint.push_back(Ms(timer));

        timer.restart();
        // Empties the list so the row-by-row fill starts from zero rows.
        list.DeleteAllRows();
        clear.push_back(Ms(timer));

        // Row by row, as a window that inserts each record and then sets its cells.
        std::vector<ListRowData> again = MakeRows(count);
        timer.restart();
        for (int i = 0; i < count; ++i) {
            const ListRowData& row = again[static_cast<std::size_t>(i)];
            // Cells are set at the index InsertRow returns rather than at i, in case the list
            // places the row elsewhere.
            const int at = list.InsertRow(i, row.texts.at(0));
            for (int c = 1; c < kColumns; ++c) {
                list.SetCellText(at, c, row.texts.at(c));
            }
            list.SetRowValue(at, row.value);
        }
        single.push_back(Ms(timer));
        // Clears the list again so the next repeat starts empty.
        list.DeleteAllRows();
    }

    list.AppendRows(MakeRows(count));
    list.viewport()->repaint();
    QScrollBar* bar = list.verticalScrollBar();
    const int pages = 500;
    // A step of at least 1 keeps each pass moving even if the page step is 0.
    const int step = std::max(bar->pageStep(), 1);
    QElapsedTimer timer;
    timer.start();
    int scrolled = 0;
    // Stops after 500 pages or at the bottom, whichever comes first.
    for (int page = 0; page < pages && bar->value() < bar->maximum(); ++page) {
        bar->setValue(bar->value() + step);
        list.viewport()->repaint();
        ++scrolled;
    }
    // Dividing by at least 1 avoids a division by zero when the list is already at its bottom and
    // no page was scrolled.
    const double pageMs = Ms(timer) / std::max(scrolled, 1);
    timer.restart();
    const int jumps = 200;
    for (int j = 0; j < jumps; ++j) {
        // (j × 37) mod 100 visits each percentage from 0 to 99 once over j = 0 to 99, because 37
        // and 100 share no factor. For example, j = 3 lands on 11%. The long long keeps maximum ×
        // 99 from overflowing an int.
        bar->setValue(
            static_cast<int>(static_cast<long long>(bar->maximum()) * ((j * 37) % 100) / 100));
        list.viewport()->repaint();
    }
    const double jumpMs = Ms(timer) / jumps;

    std::printf("report list, %d rows of %d columns (median of %d runs)\n", count, kColumns,
                kRepeats);
    std::printf("  make row texts          %8.1f ms\n", Median(make));
    std::printf("  fill in one batch       %8.1f ms\n", Median(batch));
    std::printf("  first paint after fill  %8.1f ms\n", Median(firstPaint));
    std::printf("  fill row by row         %8.1f ms\n", Median(single));
    std::printf("  delete all rows         %8.1f ms\n", Median(clear));
    std::printf("  scroll one page         %8.2f ms (%d pages of %d rows, repainted)\n", pageMs,
                scrolled, step);
    std::printf("  jump and repaint        %8.2f ms (%d jumps)\n", jumpMs, jumps);
    return 0;
}
