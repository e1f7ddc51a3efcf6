// Password change and compaction replace the text file and the index together. A child process
// runs one of them and stops dead right after its k-th file operation, for every k; then the
// diary must read back every entry with its own texts, and the next changes must work.

#include "DiaryFixture.h"
#include "FailingFileSystem.h"

#include <filesystem>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SwitchOperation
{
    const char* name;
    std::function<bool(CDiaryDatabase&)> run;
};

void PrintTo(const SwitchOperation& op, std::ostream* os)
{
    *os << op.name;
}

constexpr int kEntries = 4;

std::string MainText(std::int64_t date)
{
    return "entry " + std::to_string(date) + " main text, café";
}

std::string ExtraText(std::int64_t date, int i)
{
    // Some extra texts stay empty, as most do.
    return i % 2 == 0 ? "" : "entry " + std::to_string(date) + " extra " + std::to_string(i);
}

} // namespace

class CrashRecoveryTest : public DiaryTest, public ::testing::WithParamInterface<SwitchOperation>
{
protected:
    // Four entries with password "pw" and the dead bytes of a deleted fifth.
    void Build()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        for (std::int64_t date = 100; date <= (kEntries + 1) * 100; date += 100) {
            std::array<std::string, 5> extras;
            for (int i = 1; i <= 5; ++i) {
                extras[static_cast<std::size_t>(i - 1)] = ExtraText(date, i);
            }
            AddEntry(date, "pw", MainText(date), extras);
        }
        auto db = Open();
        ASSERT_TRUE(db->DeleteEntry(2));
        reporter.Clear();
    }

    // Every entry reads back with its own texts, and all carry one and the same password.
    void ExpectEveryEntryIntact(CDiaryDatabase& db, const std::string& when)
    {
        std::set<std::int64_t> dates;
        std::set<std::string> passwords;
        ASSERT_TRUE(db.ForEachEntry(true, [&] {
            const std::int64_t date = db.entry.DateTime();
            dates.insert(date);
            passwords.insert(db.entry.Password());
            EXPECT_EQ(db.EntryText(0), MainText(date)) << when;
            for (int i = 1; i <= 5; ++i) {
                EXPECT_EQ(db.EntryText(i), ExtraText(date, i)) << when << ", extra " << i;
            }
            return true;
        })) << when;
        EXPECT_EQ(dates, (std::set<std::int64_t>{100, 200, 400, 500})) << when;
        EXPECT_EQ(passwords.size(), 1u) << when;
    }

    // Nothing that an interrupted change leaves may stay in the diary's folder.
    void ExpectNoLeftovers(const std::string& when)
    {
        for (const auto& e : std::filesystem::directory_iterator(diaryDir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.size() == 10 && name.starts_with("Travel.ql")) << when << ": " << name;
        }
    }
};

TEST_P(CrashRecoveryTest, AStopAfterAnyFileStepLosesNothing)
{
    const SwitchOperation& op = GetParam();
    FailingFileSystem fs;

    Build();
    fs.FailAt(0);
    {
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                          {false, &reporter, &fs});
        ASSERT_TRUE(op.run(db));
    }
    const int steps = fs.Seen();
    ASSERT_GT(steps, 4);

    for (int k = 1; k <= steps; ++k) {
        const std::string when = std::string(op.name) + " stopped after step " + std::to_string(k);
        Build();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileSystem dying;
            dying.CrashAfter(k);
            CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                              {false, &reporter, &dying});
            op.run(db);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        ASSERT_EQ(WEXITSTATUS(status), FailingFileSystem::kCrashStatus) << when;

        // A reader that changes nothing sees the texts that belong to the index.
        {
            auto reader = Open({true, &reporter, nullptr});
            ExpectEveryEntryIntact(*reader, when + ", read-only");
        }
        // The first read-write object finishes or takes back the change, then all works on.
        {
            auto db = Open();
            ExpectEveryEntryIntact(*db, when);
            EXPECT_FALSE(db->SwitchInterrupted()) << when;
            ExpectNoLeftovers(when);
            CompactionResult result;
            ASSERT_TRUE(db->CompactTextFile(result)) << when;
            ASSERT_TRUE(db->ChangePassword("later")) << when;
        }
        auto db = Open();
        ExpectEveryEntryIntact(*db, when + ", then compacted and rekeyed");
        ASSERT_TRUE(db->FirstEntry(true));
        EXPECT_TRUE(db->PasswordMatches("later")) << when;
        ExpectNoLeftovers(when + ", then compacted and rekeyed");
        EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 0) << when;
    }
}

INSTANTIATE_TEST_SUITE_P(TextAndIndexSwitches, CrashRecoveryTest,
                         ::testing::Values(SwitchOperation{"ChangePassword",
                                                           [](CDiaryDatabase& db) {
                                                               return db.ChangePassword("new pw");
                                                           }},
                                           SwitchOperation{"CompactTextFile",
                                                           [](CDiaryDatabase& db) {
                                                               CompactionResult r;
                                                               return db.CompactTextFile(r);
                                                           }}),
                         [](const ::testing::TestParamInfo<SwitchOperation>& info) {
                             return std::string(info.param.name);
                         });

// A journal that this program did not write is never acted on: no file is renamed or removed
// on its word, and the object says why.
TEST_F(CrashRecoveryTest, AJournalNamingOtherFilesIsLeftAlone)
{
    AddEntry(100, "pw", "kept");
    const std::string victim = folder + "/precious.txt";
    WriteBytes(victim, "mine");
    auto probe = Open();
    WriteBytes(probe->JournalPath(),
               "quilla text and index switch 1\ntext ../precious.txt\nindex .QLT123456.tmp\n"
               "backup -\nend\n");
    const auto before = Snapshot(folder);
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->EntryText(0), "kept");
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 1);
}

// A window may make its own storage object while a compaction reports progress; that object's
// first operation must not take the compaction's unfinished files for leftovers of a crash.
TEST_F(CrashRecoveryTest, AnObjectMadeDuringACompactionLeavesItsFilesAlone)
{
    Build();
    auto db = Open();
    CompactionResult result;
    int calls = 0;
    ASSERT_TRUE(db->CompactTextFile(result, [&](std::int32_t, std::int32_t) {
        auto other = Open();
        EXPECT_TRUE(other->EntryCount());
        ++calls;
    }));
    EXPECT_GT(calls, 0);
    ExpectEveryEntryIntact(*Open(), "after the compaction");
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 0);
}
