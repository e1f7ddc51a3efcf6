// quillactl while the diary is in trouble or in use: a password change or compaction cut short,
// Quilla writing at the same time, files of sizes no diary has.

#include "CtlFixture.h"
#include "FailingFileSystem.h"

#include <QJsonArray>
#include <chrono>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace {

std::string MainText(std::int64_t date)
{
    return "entry " + std::to_string(date) + " main";
}

std::string FinanceText(std::int64_t date)
{
    return date % 3 == 0 ? std::string() : "entry " + std::to_string(date) + " finance";
}

} // namespace

class SafeReadTest : public CtlTest
{
protected:
    void AddOwnEntry(CDiaryDatabase& db, std::int64_t date)
    {
        db.ClearEntry();
        db.entry.SetPassword(kPassword);
        db.entry.SetDateTime(date);
        db.SetEntryText(0, MainText(date));
        db.SetEntryText(1, FinanceText(date));
        db.AddEntry();
    }

    // Three entries and the dead bytes of a deleted fourth.
    void Build()
    {
        std::filesystem::remove_all(diaryDir);
        std::filesystem::remove(indexPath);
        auto db = Open();
        for (std::int64_t date : {3600, 7200, 10800, 14400}) {
            AddOwnEntry(*db, date);
        }
        ASSERT_TRUE(db->DeleteEntry(1));
    }

    // Every exported entry carries the texts made from its own date; false when any does not.
    static bool EveryEntryIsItsOwn(const QJsonObject& doc, int* count = nullptr)
    {
        const QJsonArray entries = doc["entries"].toArray();
        for (const auto& value : entries) {
            const QJsonObject e = value.toObject();
            const std::int64_t date = e["dateTimeSeconds"].toInteger();
            if (e["text"].toString().toStdString() != MainText(date) ||
                e["diaryTypeTexts"].toObject()["Finance"].toString().toStdString() !=
                    FinanceText(date)) {
                return false;
            }
        }
        if (count != nullptr) {
            *count = static_cast<int>(entries.size());
        }
        return true;
    }

    static QJsonObject Parse(const std::string& json)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    }
};

// A compaction stopped dead after each of its file steps in turn: wherever a journal is left,
// every command says so (exit 1) and reads the diary as Quilla will leave it; once Quilla's
// engine has opened the diary, all is sound again.
TEST_F(SafeReadTest, ACutShortChangeIsNeverCalledSound)
{
    FailingFileSystem counting;
    Build();
    {
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                          {false, &reporter, &counting});
        CompactionResult result;
        ASSERT_TRUE(db.CompactTextFile(result));
    }
    const int steps = counting.Seen();
    int interrupted = 0;
    for (int k = 1; k <= steps; ++k) {
        Build();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileSystem dying;
            dying.CrashAfter(k);
            CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                              {false, &reporter, &dying});
            CompactionResult result;
            db.CompactTextFile(result);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string journal = Open({true, &reporter, nullptr})->JournalPath();
        if (!FileExists(journal)) {
            continue;
        }
        ++interrupted;
        // Long past: not a change that is running right now.
        const utimbuf past{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        ::utime(journal.c_str(), &past);
        const std::string when = "stopped after step " + std::to_string(k);

        const ToolRun info = Run({"info", indexPath});
        EXPECT_EQ(info.exitCode, 1) << when << "\n" << info.out << info.err;
        EXPECT_NE(info.out.find("Opening the diary in Quilla finishes the change"),
                  std::string::npos)
            << when;
        const ToolRun check = Run({"check", indexPath});
        EXPECT_EQ(check.exitCode, 1) << when << "\n" << check.out;
        EXPECT_EQ(check.out.find("no problems"), std::string::npos) << when << "\n" << check.out;
        EXPECT_NE(check.out.find("cut short"), std::string::npos) << when << "\n" << check.out;
        const ToolRun exported = Run({"export", indexPath}, kPassword);
        EXPECT_EQ(exported.exitCode, 1) << when << "\n" << exported.err;
        int count = 0;
        EXPECT_TRUE(EveryEntryIsItsOwn(Parse(exported.out), &count)) << when << "\n"
                                                                     << exported.out;
        EXPECT_EQ(count, 3) << when;

        ASSERT_TRUE(Open()->EntryCount()); // Quilla's engine opens the diary
        const ToolRun after = Run({"check", indexPath});
        EXPECT_EQ(after.exitCode, 0) << when << "\n" << after.out;
    }
    EXPECT_GT(interrupted, 0);
}

// A writer adds, sorts, deletes, compacts and rewrites the texts for a few seconds while export
// runs again and again: an export either gives every entry its own texts, or gives up saying
// the diary kept changing. It never mixes.
TEST_F(SafeReadTest, ExportDuringWritesGivesEveryEntryItsOwnTexts)
{
    Build();
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        RecordingReporter quiet;
        std::mt19937 rng(7);
        std::int64_t date = 20000;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < end) {
            CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                              {false, &quiet, nullptr});
            db.EntryCount();
            switch (rng() % 5) {
            case 0:
            case 1:
                AddOwnEntry(db, date += 3600);
                db.SortEntries();
                break;
            case 2:
                if (db.entry_count > 3) {
                    db.DeleteEntry(
                        static_cast<std::int32_t>(rng() % static_cast<unsigned>(db.entry_count)));
                }
                break;
            case 3: {
                CompactionResult result;
                db.CompactTextFile(result);
                break;
            }
            default:
                db.ChangePassword(kPassword); // every text is written afresh
            }
            // Short pauses, as between a user's saves: without them a loaded machine can
            // let no export finish between two changes, and the test would say nothing.
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 5));
        }
        ::_exit(0);
    }
    int whole = 0;
    int gaveUp = 0;
    int status = 0;
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        const ToolRun run = Run({"export", indexPath}, kPassword);
        if (run.exitCode == 0) {
            ++whole;
            EXPECT_TRUE(EveryEntryIsItsOwn(Parse(run.out))) << run.out;
        } else {
            ++gaveUp;
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_NE(run.err.find("the diary changed while it was read"), std::string::npos)
                << run.err;
            EXPECT_TRUE(run.out.empty());
        }
    }
    EXPECT_TRUE(WIFEXITED(status));
    // The engine's changes and the reads agree through the diary's lock: a read waits a moment
    // and succeeds, so most exports are whole, not only a lucky few.
    EXPECT_GT(whole, 2 * gaveUp) << whole << " whole, " << gaveUp << " gave up";
    const ToolRun last = Run({"export", indexPath}, kPassword);
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_TRUE(EveryEntryIsItsOwn(Parse(last.out)));
}

// Files far larger than any diary's (damage, or a wrong file) are refused with a message, also
// with little memory to spare; nothing ends in an abort.
TEST_F(SafeReadTest, HugeFilesAreRefusedUnderAMemoryLimit)
{
    Build();
    auto db = Open();
    db->reminder.Clear();
    ASSERT_TRUE(db->AddReminder());
    std::filesystem::resize_file(db->CompanionPath('r'), std::uint64_t{2} << 30);
    addressSpaceLimit = std::uint64_t{1} << 30;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            std::filesystem::resize_file(indexPath, std::uint64_t{1536} << 20);
        }
        for (const char* command : {"info", "check", "export"}) {
            const ToolRun run = Run({command, indexPath}, kPassword);
            const std::string said = run.out + run.err;
            EXPECT_EQ(run.exitCode, 1) << command << " round " << round << "\n"
                                       << said.substr(0, 2000);
            EXPECT_NE(said.find("bytes long"), std::string::npos) << command << " round " << round;
        }
    }
}
