// Prints how long the health report takes for a year: 365 days with one entry each (ratings,
// measurements, a body pain map), ten medications; gathering the figures, and the whole PDF.
//
// Usage: bench_health_report [days]   (runs offscreen unless QT_QPA_PLATFORM says otherwise)

#include "entries/HealthReport.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>

using Clock = std::chrono::steady_clock;

namespace {

// Wall time since start, in milliseconds.
double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    // The day count is at least 1, so the report range is never empty.
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 365;
    quilla::platform::PlatformTestMode platform;
    QTemporaryDir dir;
    const std::string indexPath =
        QDir(dir.path()).filePath(QStringLiteral("Bench.qli")).toStdString();
    // The offset of the last three characters of the index path, the same value the session is
    // given below.
    const auto ext = static_cast<std::uint16_t>(indexPath.size() - 3);
    const QDate first(2025, 1, 1);
    {
        // Built in its own scope, so this database is closed before the session and the report
        // open the diary.
        CDiaryDatabase db(0, indexPath, ext);
        QDir().mkpath(QString::fromStdString(db.DiaryFolder()));
        for (int d = 0; d < days; ++d) {
            db.ClearEntry();
            db.entry.SetPassword("benchmark");
            // One entry at 20:00 on each day from first onward.
            db.entry.SetDateTime(QDateTime(first.addDays(d), QTime(20, 0)).toSecsSinceEpoch());
            db.entry.Set(EntryRecord::kMood, static_cast<std::int8_t>(d % 7 - 3));
            for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
                // Ratings range from -1 to 9. For example, d = 3 and r = 2 give 5 - 1 = 4.
                db.entry.SetRating(r, static_cast<std::int8_t>((d + r) % 11 - 1));
            }
            for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
                // d × 7 is a multiple of 7, so each region gets r mod 7 and every day has the same
                // map.
                db.entry.SetBodyRegion(r, static_cast<std::uint8_t>((d * 7 + r) % 7));
            }
            // Body temperature cycles from 36.2 to 37.1, outdoor temperature from -5 to 24, and
            // indoor humidity from 35 to 54.
            db.entry.Set(EntryRecord::kBodyTemperature, 36.2f + static_cast<float>(d % 10) / 10);
            db.entry.Set(EntryRecord::kOutdoorTemperature, static_cast<float>(d % 30) - 5);
            db.entry.Set(EntryRecord::kIndoorHumidity, 35 + d % 20);
            // Failing to add any entry ends the program with 1.
            if (!db.AddEntry()) {
                std::fprintf(stderr, "could not build the diary\n");
                return 1;
            }
        }
        // Ten named medications, sorted once after all have been added.
        for (int m = 0; m < 10; ++m) {
            db.medication = MedicationRecord();
            db.medication.SetName("Medication " + std::to_string(m));
            db.AddMedication();
        }
        db.SortMedication();
    }
    DiarySession session;
    session.Select(QString::fromStdString(indexPath), ext, QStringLiteral("Bench"));
    // The last day written, so the range covers every entry.
    const QDate last = first.addDays(days - 1);

    auto start = Clock::now();
    // Opening this database is part of the gathering time.
    CDiaryDatabase db(0, indexPath, ext);
    const HealthReport::Data data = HealthReport::Collect(db, first, last);
    const double collect = Ms(start);

    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    start = Clock::now();
    // The PDF goes through the session, so its time includes the report's own reading of the
    // diary.
    const bool written = HealthReport::WritePdf(session, first, last, pdf);
    const double whole = Ms(start);

    // The entry count comes from Collect, which shows how many entries fell in the range.
    std::printf("health report over %d days (%d entries): gathering %.1f ms, whole PDF %.1f ms "
                "(%lld KB)%s\n",
                days, data.entries, collect, whole,
                static_cast<long long>(QFileInfo(pdf).size() / 1024),
                written ? "" : " - NOT WRITTEN");
    // The goal counts as met only when the PDF was written and took under 1,000 ms.
    std::printf("goal: whole PDF under 1000 ms: %s\n", written && whole < 1000 ? "met" : "MISSED");
    return written ? 0 : 1;
}
