// Prints how long the search for what goes with what takes: 40 series over ten years of daily
// entries, every pair at lags 0 to 3 (5460 tests), ranks, p values and the correction. The
// goal is under 0.5 s of processor time (the clock time is printed beside it: on a machine
// shared with other work it also counts the waiting). Also prints the whole way from a diary on
// disk of that size (reading every entry record, building the series, searching), for which no goal
// is set.
//
// Usage: bench_insights [series] [days] [repeats]

#include "insights/CorrelationSearch.h"
#include "insights/Insights.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace quilla::insights;
using SteadyClock = std::chrono::steady_clock;

namespace {

class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport& r) override
    {
        std::fprintf(stderr, "report: %s %s\n", r.path.c_str(), r.text.c_str());
    }
};

// Diary-like values: small whole-number scales (many ties), a few gaps, some series that
// follow others a day later.
SeriesSet Synthetic(int count, int days)
{
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::bernoulli_distribution gap(0.05);
    SeriesSet set;
    set.firstDay = 18000;
    set.dayCount = static_cast<std::size_t>(days);
    for (int k = 0; k < count; ++k) {
        DailySeries s;
        s.name = "Series " + std::to_string(k);
        s.values.resize(set.dayCount);
        for (std::size_t d = 0; d < set.dayCount; ++d) {
            double v = noise(rng);
            if (k % 5 == 1 && d > 0 && DailySeries::Has(set.series.back().values[d - 1])) {
                v += set.series.back().values[d - 1] / 3.0;
            }
            s.values[d] =
                gap(rng) ? DailySeries::kMissing : std::round(std::clamp(v * 2, -3.0, 3.0) + 3);
        }
        set.series.push_back(std::move(s));
    }
    return set;
}

double Seconds(SteadyClock::time_point since)
{
    return std::chrono::duration<double>(SteadyClock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 40;
    const int days = argc > 2 ? std::atoi(argv[2]) : 3652;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;

    const SeriesSet set = Synthetic(count, days);
    double best = 1e9;
    double bestCpu = 1e9;
    std::size_t tests = 0, findings = 0;
    for (int r = 0; r < repeats; ++r) {
        const auto start = SteadyClock::now();
        const std::clock_t cpu = std::clock();
        const std::vector<Finding> all = CorrelationSearch::TestAll(set, {});
        const std::vector<Finding> found = CorrelationSearch::Significant(all, 0.05);
        bestCpu = std::min(bestCpu, static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
        best = std::min(best, Seconds(start));
        tests = all.size();
        findings = found.size();
    }
    std::printf("correlation search, %d series x %d days: %zu tests, %zu findings: %.3f s of "
                "processor time (goal < 0.5 s) %s; %.3f s on the clock\n",
                count, days, tests, findings, bestCpu, bestCpu < 0.5 ? "OK" : "TOO SLOW", best);

    // The same size read from a diary on disk.
    std::string folder = (fs::temp_directory_path() / "quilla-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string index = folder + "/Bench.qli";
    QuietReporter reporter;
    DiaryOptions options;
    options.reporter = &reporter;
    {
        CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 4), options);
        db.ReadConfig();
        for (int g = 0; g < DiaryConfig::GroupCount; ++g) {
            db.config.SetEnabled(static_cast<DiaryConfig::Group>(g), true);
        }
        db.WriteConfig();
        // One entry through the engine; the others are copies of its stored record with their
        // own date and values, written in one go (ten years of AddEntry would time the disk).
        db.ClearEntry();
        db.entry.SetPassword("bench");
        db.entry.SetDateTime(1500000000);
        if (!db.AddEntry()) {
            return 1;
        }
        db.current_index = 0;
        if (!db.ReadEntry(false)) {
            return 1;
        }
        const EntryRecord stored = db.entry;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> small(0, 4);
        std::string bytes;
        for (int d = 0; d < days; ++d) {
            EntryRecord e = stored;
            e.SetDateTime(1500000000 + static_cast<std::int64_t>(d) * 86400);
            e.Set(EntryRecord::kMood, static_cast<std::int8_t>(small(rng) - 2));
            e.Set(EntryRecord::kInteger1, 60 + small(rng));
            e.Set(EntryRecord::kFloat1, 36.5F + static_cast<float>(small(rng)) / 10.0F);
            for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
                e.SetRating(i, static_cast<std::int8_t>(small(rng) * 2));
            }
            e.Set(EntryRecord::kOutdoorHumidity, 40 + small(rng));
            bytes.append(reinterpret_cast<const char*>(e.data()), EntryRecord::kSize);
        }
        std::FILE* file = std::fopen(index.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::perror(index.c_str());
            return 1;
        }
    }
    const auto start = SteadyClock::now();
    CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 4), options);
    const InsightsReport report = Insights::Analyse(db, {});
    std::printf("from a diary of %d entries: %zu series, %zu tests, %.3f s (no goal)\n", days,
                report.series.series.size(), report.tests, Seconds(start));
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
