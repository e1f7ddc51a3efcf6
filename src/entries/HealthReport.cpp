/*
 * Builds a printable health summary of a diary for a date range. Collect walks every entry, keeps
 * those whose local date lies in the range and sums them per day in a date-ordered map. It then
 * turns those sums into per-day means and reads the medication list. Print feeds that Data through
 * the Pages helper in a fixed order: title, day table, charts, medications and pain map. Pages
 * shares one running y position and starts a new printer page whenever the next piece would pass
 * the bottom. WritePdf sets up a PDF printer with 15 mm margins and prints one diary's data.
 */
#include "entries/HealthReport.h"

#include "entries/CQuillaPPBody.h"
#include "entries/CQuillaPPViewMedication.h"
#include "entries/EntryPrinter.h"
#include "entries/HealthReportCharts.h"
#include "platform/PrintTarget.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <map>

namespace {

// Per-day running totals. Each count only counts the values that were added, so means skip missing
// ratings and unmeasured values.
struct Sums
{
    int entries = 0;
    double mood = 0;
    int moods = 0;
    std::array<double, EntryRecord::kRatingCount> ratings{};
    std::array<int, EntryRecord::kRatingCount> rated{};
    std::array<double, 5> measurements{};
    std::array<int, 5> measured{};
};

// An empty count gives no value, which the table prints as "-" and the charts draw as a gap.
std::optional<double> Mean(double sum, int count)
{
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

// Builds a column header. A name starting with "OPL " gives the three characters after that
// prefix; any other name gives its first four characters.
QString Short(std::string_view name)
{
    const QString full = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return full.startsWith(QStringLiteral("OPL ")) ? full.mid(4, 3) : full.left(4);
}

} // namespace

HealthReport::Data HealthReport::Collect(CDiaryDatabase& db, const QDate& from, const QDate& to)
{
    Data data;
    data.from = from;
    data.to = to;
    data.painNames = CQuillaPPBody::PainNames();
    std::map<QDate, Sums> days;
    // The callback reads the current record from db.entry and returns true in every case. Days are
    // taken from the entry's time in local time.
    db.ForEachEntry(false, [&] {
        const EntryRecord& e = db.entry;
        const QDate day = QDateTime::fromSecsSinceEpoch(e.DateTime()).date();
        // Both ends of the range are included.
        if (day < from || day > to) {
            return true;
        }
        ++data.entries;
        Sums& s = days[day];
        ++s.entries;
        // Mood is added for every entry in range, so a stored 0 is averaged in, unlike the
        // measurements below.
        s.mood += e.Get(EntryRecord::kMood);
        ++s.moods;
        for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
            const int v = e.Rating(r);
            // Stored ratings 0..9 become 1..10 (a stored 4 counts as 5); anything else counts as
            // not rated.
            if (v >= 0 && v <= 9) {
                s.ratings[static_cast<std::size_t>(r)] += v + 1;
                ++s.rated[static_cast<std::size_t>(r)];
            }
        }
        const float values[5] = {e.Get(EntryRecord::kBodyTemperature),
                                 e.Get(EntryRecord::kOutdoorTemperature),
                                 e.Get(EntryRecord::kIndoorTemperature),
                                 static_cast<float>(e.Get(EntryRecord::kOutdoorHumidity)),
                                 static_cast<float>(e.Get(EntryRecord::kIndoorHumidity))};
        for (std::size_t m = 0; m < 5; ++m) {
            // A 0 means not measured here, so a real reading of exactly 0 is left out of the mean
            // too.
            if (values[m] != 0) {
                s.measurements[m] += values[m];
                ++s.measured[m];
            }
        }
        for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
            const int kind = e.BodyRegion(r);
            // Only kinds 1..6 are counted, so column 0 of each region stays zero.
            if (kind >= 1 && kind <= 6) {
                ++data.pain[static_cast<std::size_t>(r)][static_cast<std::size_t>(kind)];
            }
        }
        return true;
    });
    // The map iterates in date order, so data.days is sorted by date; the charts rely on that to
    // draw each series as a line from left to right.
    for (const auto& [date, s] : days) {
        Day day;
        day.date = date;
        day.entries = s.entries;
        day.mood = Mean(s.mood, s.moods);
        for (std::size_t r = 0; r < s.ratings.size(); ++r) {
            day.ratings[r] = Mean(s.ratings[r], s.rated[r]);
        }
        for (std::size_t m = 0; m < 5; ++m) {
            day.measurements[m] = Mean(s.measurements[m], s.measured[m]);
        }
        data.days.push_back(day);
    }
    if (db.MedicationCount()) {
        // Medication records are read by index. The first failed read ends the list, so later
        // records are not reported.
        for (std::int32_t r = 0; r < db.medication_count; ++r) {
            db.medication_index = r;
            if (!db.ReadMedication()) {
                break;
            }
            const MedicationRecord& m = db.medication;
            data.medications.push_back(
                {QString::fromStdString(m.Text(MedicationRecord::kName)),
                 QString::fromStdString(m.Text(MedicationRecord::kDosage)),
                 QString::fromStdString(m.Text(MedicationRecord::kFrequency)),
                 QString::fromStdString(m.Text(MedicationRecord::kDoctor)),
                 CQuillaPPViewMedication::DateText(m.Get(MedicationRecord::kDateIssued))});
        }
    }
    return data;
}

namespace {

// Draws page after page; y runs down from the top margin.
class Pages
{
public:
    Pages(QPainter& painter, QPrinter& printer, const HealthReport::Data& data)
        : p(painter), printer(printer), data(data)
    {
        // The dpi is kept at least 1. Font sizes are points turned into device pixels; for example
        // 9 pt at 600 dpi is 9 * 600 / 72 = 75 px.
        dpi = std::max(printer.logicalDpiY(), 1);
        width = printer.width();
        height = printer.height();
        body.setFamily(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(std::max(1, dpi * 9 / 72));
        small = body;
        small.setPixelSize(std::max(1, dpi * 7 / 72));
        heading = body;
        heading.setPixelSize(std::max(1, dpi * 14 / 72));
        heading.setBold(true);
        line = QFontMetrics(body, &printer).height();
        smallLine = QFontMetrics(small, &printer).height();
    }

    void Title()
    {
        p.setFont(heading);
        const QString range = QLocale::c().toString(data.from, QStringLiteral("MMMM d, yyyy")) +
                              QStringLiteral(" to ") +
                              QLocale::c().toString(data.to, QStringLiteral("MMMM d, yyyy"));
        Text(QStringLiteral("Health report: ") + range, heading);
        p.setFont(body);
        Text(QStringLiteral("%1 entries on %2 days.").arg(data.entries).arg(data.days.size()),
             body);
        y += line / 2;
    }

    // Need runs before drawing, so a line never splits across pages. The x indent narrows the text
    // box by the same amount.
    void Text(const QString& text, const QFont& font, int x = 0)
    {
        p.setFont(font);
        const int h = QFontMetrics(font, &printer).height();
        Need(h);
        p.drawText(QRect(x, y, width - x, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += h;
    }

    void Need(int h)
    {
        if (y + h > height) {
            printer.newPage();
            y = 0;
        }
    }

    // Three lines are reserved before the heading, so a heading does not end up alone at a page
    // bottom.
    void Section(const QString& title)
    {
        y += line / 2;
        QFont bold = body;
        bold.setBold(true);
        bold.setPixelSize(std::max(1, dpi * 11 / 72));
        Need(3 * line);
        Text(title, bold);
        p.setPen(QPen(QColor(64, 64, 64), std::max(1, dpi / 150)));
        p.drawLine(0, y, width, y);
        p.setPen(Qt::black);
        y += line / 3;
    }

    // The date column takes 11% of the width and mood 5%; the rest is split evenly among the
    // ratings. For example, with width 1000, rating column c starts at 160 + (c - 2) * cell, and
    // any rounding remainder is left at the right edge.
    void DayTable()
    {
        Section(QStringLiteral("Mood and ratings per day (1 best or least .. 10 worst or most)"));
        const int columns = 2 + EntryRecord::kRatingCount;
        const int dateWidth = width * 11 / 100;
        const int moodWidth = width * 5 / 100;
        const int cell = (width - dateWidth - moodWidth) / EntryRecord::kRatingCount;
        const auto x = [&](int c) {
            return c == 0 ? 0 : c == 1 ? dateWidth : dateWidth + moodWidth + (c - 2) * cell;
        };
        const auto w = [&](int c) { return c == 0 ? dateWidth : c == 1 ? moodWidth : cell; };
        // The header reserves two small lines, so it is never printed without at least one row
        // under it.
        const auto header = [&] {
            Need(smallLine * 2);
            p.setFont(small);
            p.fillRect(QRect(0, y, width, smallLine), QColor(225, 225, 225));
            for (int c = 0; c < columns; ++c) {
                const QString t =
                    c == 0   ? QStringLiteral("Date")
                    : c == 1 ? QStringLiteral("Mood")
                             : Short(EntryRecord::kRatingNames[static_cast<std::size_t>(c - 2)]);
                p.drawText(QRect(x(c), y, w(c), smallLine), Qt::AlignCenter, t);
            }
            y += smallLine;
        };
        header();
        int row = 0;
        for (const HealthReport::Day& day : data.days) {
            // Breaks the page by hand rather than through Need, because the header must be drawn
            // again at the top of the new page.
            if (y + smallLine > height) {
                printer.newPage();
                y = 0;
                header();
            }
            p.setFont(small);
            // Every second row is shaded. The counter runs on across page breaks.
            if (row++ % 2 == 1) {
                p.fillRect(QRect(0, y, width, smallLine), QColor(243, 243, 243));
            }
            const auto number = [](const std::optional<double>& v, int decimals) {
                return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
            };
            for (int c = 0; c < columns; ++c) {
                QString t;
                if (c == 0) {
                    t = QLocale::c().toString(day.date, QStringLiteral("ddd dd MMM yy"));
                } else if (c == 1) {
                    // Mood is printed with its sign and no decimals, for example 1.4 gives "+1"
                    // and -0.6 gives "-1".
                    t = day.mood ? QString::asprintf("%+.0f", *day.mood) : QStringLiteral("-");
                } else {
                    const auto& v = day.ratings[static_cast<std::size_t>(c - 2)];
                    // Whole means print without decimals and others with one, for example 5 gives
                    // "5" and 5.5 gives "5.5".
                    t = number(v, v && *v != static_cast<int>(*v) ? 1 : 0);
                }
                p.drawText(QRect(x(c), y, w(c), smallLine),
                           c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, t);
            }
            y += smallLine;
        }
        // With no days in range, the header is still drawn and this note follows it.
        if (data.days.empty()) {
            Text(QStringLiteral("No entries in this range."), body);
        }
    }

    void Charts()
    {
        Section(QStringLiteral("Charts"));
        // Each chart is 1.9 inches tall. Need keeps a whole chart and one line below it on the
        // same page.
        const int chartHeight = dpi * 19 / 10;
        for (const HealthReportCharts::Chart& chart : HealthReportCharts::Make(data)) {
            Need(chartHeight + line);
            HealthReportCharts::Draw(p, QRect(0, y, width, chartHeight), chart, data, small);
            y += chartHeight + line / 2;
        }
    }

    void Medications()
    {
        Section(QStringLiteral("Medication"));
        if (data.medications.empty()) {
            Text(QStringLiteral("No medication is listed in this diary."), body);
            return;
        }
        // The percentages of the five columns add up to 100 of the page width.
        const int widths[5] = {30, 14, 22, 22, 12};
        const char* headers[5] = {"Medication Name", "Dosage", "Frequency", "Doctor",
                                  "Date Issued"};
        // A row keeps one body line per medication. Cells are clipped to their column, not
        // wrapped.
        const auto row = [&](const QStringList& cells, bool shade) {
            Need(line);
            if (shade) {
                p.fillRect(QRect(0, y, width, line), QColor(225, 225, 225));
            }
            int x = 0;
            for (int c = 0; c < 5; ++c) {
                const int w = width * widths[c] / 100;
                p.drawText(QRect(x, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, cells.value(c));
                x += w;
            }
            y += line;
        };
        p.setFont(body);
        QStringList head;
        for (const char* h : headers) {
            head << QString::fromLatin1(h);
        }
        row(head, true);
        for (const HealthReport::Medication& m : data.medications) {
            row({m.name, m.dosage, m.frequency, m.doctor, m.issued}, false);
        }
    }

    void PainMap()
    {
        const int dpiX = std::max(printer.logicalDpiX(), 1);
        const int figureH = EntryPrinter::FigureHeight(dpi);
        const int figureW = EntryPrinter::FigureWidth(dpiX);
        Section(QStringLiteral("Body pain map: in how many entries each region hurt, by kind of "
                               "pain"));
        Need(figureH + 2 * line);
        // most starts at 1, so the heat scale never divides by zero even when no region hurt.
        int most = 1;
        QStringList texts;
        std::vector<int> totals;
        // Each region's text lists the kinds found with their counts, for example two kinds as
        // "<name> 3, <name> 1". A region without pain gets "-", and its total of 0 leaves it
        // untinted.
        for (std::size_t r = 0; r < data.pain.size(); ++r) {
            int total = 0;
            QStringList kinds;
            for (std::size_t k = 1; k < 7; ++k) {
                if (data.pain[r][k] > 0) {
                    kinds << QStringLiteral("%1 %2")
                                 .arg(data.painNames.value(static_cast<int>(k)))
                                 .arg(data.pain[r][k]);
                    total += data.pain[r][k];
                }
            }
            most = std::max(most, total);
            totals.push_back(total);
            texts << (kinds.isEmpty() ? QStringLiteral("-") : kinds.join(QStringLiteral(", ")));
        }
        HealthReportCharts::DrawHeatMap(p, small, dpiX, y, figureW, figureH, texts, totals, most,
                                        EntryPrinter::FirstFigure(), EntryPrinter::SecondFigure());
        y += figureH + line;
    }

    QPainter& p;
    QPrinter& printer;
    const HealthReport::Data& data;
    QFont body, small, heading;
    int dpi = 72, width = 0, height = 0, line = 10, smallLine = 8, y = 0;
};

} // namespace

// The sections always print in this order. end() finishes the document on the printer.
bool HealthReport::Print(const Data& data, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    Pages pages(painter, printer, data);
    pages.Title();
    pages.DayTable();
    pages.Charts();
    pages.Medications();
    pages.PainMap();
    painter.end();
    return true;
}

bool HealthReport::WritePdf(DiarySession& session, const QDate& from, const QDate& to,
                            const QString& path)
{
    // Without a selected diary, nothing is written and the result is false.
    if (!session.IsSelected()) {
        return false;
    }
    CDiaryDatabase db = session.Storage();
    const Data data = Collect(db, from, to);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    quilla::platform::PrintTarget target(std::move(printer), false);
    // The result is Print's: false when the painter cannot begin on the PDF printer.
    return Print(data, target.BeginDocument(QString::fromLatin1(kDocumentName)));
}
