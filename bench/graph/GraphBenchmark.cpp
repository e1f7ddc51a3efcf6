// Prints how long the graph page takes to draw 1,000 and 10,000 selected entries: building
// the plot from the diary (the configuration, the graph settings and every entry's record)
// and drawing it on the page, for both data kinds; then the 800 by 600 picture.
//
// Usage: bench_graph   (runs offscreen unless QT_QPA_PLATFORM says otherwise)

#include "controls/CCustomListCtrl.h"
#include "graph/CQuillaDlgGraph.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphPlotBuilder.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An index of entries with every parameter and rating varying from day to day.
void BuildDiary(const std::string& indexPath, int entries)
{
    std::string index;
    for (int i = 0; i < entries; ++i) {
        EntryRecord r;
        r.SetPassword("benchmark");
        r.Set(EntryRecord::kVersion, std::uint8_t{1});
        r.SetDateTime(1'600'000'000LL + 86'400LL * i);
        r.Set(EntryRecord::kMood, static_cast<std::int8_t>(i % 7 - 3));
        r.Set(EntryRecord::kScale5, static_cast<std::int8_t>(i % 5 - 2));
        r.Set(EntryRecord::kScale3, static_cast<std::int8_t>(-(i % 3)));
        r.Set(EntryRecord::kScale4, static_cast<std::int8_t>(-(i % 4)));
        r.Set(EntryRecord::kCheckMark1, static_cast<std::uint8_t>(i % 2));
        r.Set(EntryRecord::kFloat1, 36.0F + float(i % 10) / 10.0F);
        r.Set(EntryRecord::kInteger1, std::int32_t(60 + i % 20));
        r.Set(EntryRecord::kWeather, static_cast<std::int8_t>(i % 5));
        for (int k = 0; k < EntryRecord::kRatingCount; ++k) {
            r.SetRating(k, static_cast<std::int8_t>((i + k) % 10));
        }
        r.Set(EntryRecord::kOutdoorHumidity, std::int32_t(40 + i % 30));
        quilla::storage::ScrambleRecord(r);
        index.append(reinterpret_cast<const char*>(r.data()), 420);
    }
    std::ofstream(indexPath, std::ios::binary)
        .write(index.data(), static_cast<std::streamsize>(index.size()));
}

// Fibromyalgia data: six ratings and two measurements made visible.
void ShowSomeFibromyalgiaSeries(DiarySession& session)
{
    CDiaryDatabase db = session.Storage();
    db.ReadGraphConfig();
    for (int k : {0, 3, 4, 12, 17, 20, 21, 24}) {
        SeriesStyle s = db.graph_config.FibroSeries(k);
        s.visible = true;
        db.graph_config.SetFibroSeries(k, s);
    }
    db.WriteGraphConfig();
}

// Best of three: building the plot, and building plus drawing it on the shown page.
void Measure(DiarySession& session, CQuillaDlgGraph& page, int kind, const char* name)
{
    page.DataSelector()->setCurrentIndex(kind);
    double build = 1e9;
    double total = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        CDiaryDatabase db = session.Storage();
        const GraphBuild plot = BuildGraphPlot(db, page.PlottedEntries(), kind);
        build = std::min(build, Ms(start));
        start = Clock::now();
        page.Draw();
        page.Canvas()->repaint();
        QApplication::processEvents();
        total = std::min(total, Ms(start));
    }
    const auto& drawn = page.Canvas()->Drawn();
    std::printf("  %-18s %6zu points  build %8.1f   build and draw %8.1f  (%d series, %zu texts)\n",
                name, page.PlottedEntries().size(), build, total, drawn ? drawn->SeriesCount() : 0,
                drawn ? drawn->annotations.size() : 0U);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    quilla::platform::PlatformTestMode platform; // settings in a file of its own, no boxes
    std::printf("Graph page, best of three (milliseconds; goal under 100 for 1,000 entries)\n");
    for (int entries : {1'000, 10'000}) {
        QTemporaryDir dir;
        const std::string indexPath =
            QDir(dir.path()).filePath(QStringLiteral("Bench.qli")).toStdString();
        {
            CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3));
            QDir().mkpath(QString::fromStdString(db.DiaryFolder()));
        }
        BuildDiary(indexPath, entries);
        DiarySession session;
        session.Select(QString::fromStdString(indexPath),
                       static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Bench"));
        session.MarkOpened();
        ShowSomeFibromyalgiaSeries(session);

        CQuillaDlgGraph page(session);
        page.resize(600, 471);
        page.show();
        page.Refill();
        page.List()->selectAll();
        QApplication::processEvents();
        Measure(session, page, 0, "Diary Data");
        Measure(session, page, 1, "Fibromyalgia Data");

        const auto start = Clock::now();
        page.Canvas()->SavePicture(QDir(dir.path()).filePath(QStringLiteral("graph.png")));
        std::printf("  %-18s %6d points  %8.1f\n", "800x600 picture", entries, Ms(start));
    }
    return 0;
}
