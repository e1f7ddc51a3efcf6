#include "quillactl/ConsistentRead.h"

#include "quillactl/ExitCode.h"
#include "quillactl/SnapshotFileSystem.h"
#include "storage/DiaryAccessLock.h"

#include <chrono>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <time.h>

namespace quilla::ctl {

namespace {

class SilentReporter : public StorageReporter
{
public:
    void Report(const StorageReport&) override {}
};

// A journal written moments ago most likely belongs to a change that is running now; it is
// gone within milliseconds, so the read is tried again rather than reported at once.
bool JournalIsFresh(const std::string& journal)
{
    struct stat st
    {
    };
    if (::stat(journal.c_str(), &st) != 0) {
        return false;
    }
    struct timespec now
    {
    };
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec < 10;
}

} // namespace

std::string ConsistentRead::InterruptedSwitchMessage(const CDiaryDatabase& db)
{
    const std::string& journal = db.JournalPath();
    const auto slash = journal.find_last_of('/');
    return "a password change or compaction of this diary was cut short (" +
           (slash == std::string::npos ? journal : journal.substr(slash + 1)) +
           " is left); what is read is the diary as Quilla will leave it. Opening the diary in "
           "Quilla finishes the change.";
}

int ConsistentRead::Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err,
                        const Attempt& attempt, bool* gaveUp)
{
    SilentReporter silent;
    const auto db = diary.Open(silent);
    const std::string journal = db->JournalPath();
    const std::string folder = db->DiaryFolder();
    std::string changed;
    auto wait = std::chrono::milliseconds(50);
    for (int n = 1; n <= kAttempts; ++n) {
        std::ostringstream o;
        std::ostringstream e;
        int status = kExitProblems;
        bool same = false;
        {
            // Quilla's engine waits with its next change while the diary is read; the
            // snapshot's own check still stands for writers that do not take the lock.
            const quilla::storage::DiaryAccessLock reading(
                folder, quilla::storage::DiaryAccessLock::Mode::Shared);
            SnapshotFileSystem fs;
            const SnapshotScope scope(fs);
            status = attempt(fs, o, e);
            same = fs.Unchanged(changed);
        }
        if (same && n < kAttempts && JournalIsFresh(journal)) {
            same = false;
            changed = journal;
        }
        if (same) {
            out << o.str();
            err << e.str();
            if (gaveUp != nullptr) {
                *gaveUp = false;
            }
            return status;
        }
        if (n < kAttempts) {
            std::this_thread::sleep_for(wait);
            wait *= 2;
        }
    }
    err << "quillactl: the diary changed while it was read, " << kAttempts
        << " times in a row (last: " << changed
        << "); nothing of it is given out. Quilla is probably writing to it: try again in a "
           "moment.\n";
    if (gaveUp != nullptr) {
        *gaveUp = true;
    }
    return kExitProblems;
}

} // namespace quilla::ctl
