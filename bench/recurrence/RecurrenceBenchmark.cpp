// Prints how long one tick of the reminder timer takes to compute the due list: a diary of
// 1,000 reminders (a quarter of each interval) and the longest look-ahead, 355 days. The goal
// is under 5 ms per tick.
//
// Usage: bench_recurrence [reminder count] [ticks]

#include "recurrence/DueReminderList.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using quilla::recurrence::DiaryChoice;
using quilla::recurrence::DueReminderList;

namespace {

// Writes each storage report's path and text to standard error, which keeps standard output for
// the one timing line.
class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport& r) override
    {
        std::fprintf(stderr, "report: %s %s\n", r.path.c_str(), r.text.c_str());
    }
};

// Lives at namespace scope, so the pointer stored in the options, which are copied into the
// choice, stays valid for every database opened during the run.
QuietReporter g_reporter;

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 200;
    // mkdtemp overwrites the trailing six X characters inside the string's own buffer, so
    // afterwards folder holds the name of the directory it created.
    std::string folder = (fs::temp_directory_path() / "quilla-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string index = folder + "/Bench.qli";
    DiaryOptions options;
    options.reporter = &g_reporter;
    {
        // The database lives only in this block, so it is destroyed before the due list opens the
        // same diary by path.
        CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 4), options);
        const std::int64_t base = std::time(nullptr);
        // i % 4 gives each of the four interval values to a quarter of the reminders. Dates step a
        // week apart (reminder 999 lies 6993 days ahead), times step a minute apart, and weekdays
        // cycle through 0 to 6.
        for (int i = 0; i < count; ++i) {
            db.reminder.SetInterval(static_cast<std::uint8_t>(i % 4));
            db.reminder.SetDate(base + static_cast<std::int64_t>(i) * 86400 * 7);
            db.reminder.SetTime(base + static_cast<std::int64_t>(i) * 60);
            db.reminder.SetWeekday(static_cast<std::uint8_t>(i % 7));
            db.reminder.SetDescription("Reminder number " + std::to_string(i));
            if (!db.AddReminder()) {
                return 1;
            }
        }
    }
    DiaryChoice choice;
    choice.indexPath = index;
    choice.extLoc = static_cast<std::uint16_t>(index.size() - 4);
    choice.firstPromptClosed = true;
    choice.diaryLoaded = true;
    choice.options = options;

    DueReminderList list;
    const std::int64_t now = std::time(nullptr);
    // This first call is left out of the timing.
    list.ComputeDueReminders(choice, now, 355); // warm the file cache
    const auto start = SteadyClock::now();
    for (int i = 0; i < ticks; ++i) {
        list.ComputeDueReminders(choice, now, 355);
        list.CheckReminderAlarm(choice, now);
    }
    // This is the average per tick: for example, 200 ticks that take 400 ms in all give 2 ms.
    const double ms =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count() / ticks;
    std::printf("ComputeDueReminders + CheckReminderAlarm, %d reminders, 355-day window: "
                "%.3f ms per tick (%zu due; goal < 5 ms)\n",
                count, ms, list.Positions().size());
    fs::remove_all(folder);
    // The exit status carries the goal: it is 1 whenever the average tick reaches 5 ms.
    return ms < 5.0 ? 0 : 1;
}
