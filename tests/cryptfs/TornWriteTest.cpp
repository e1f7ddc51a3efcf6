// A writer killed at any step of a change, even half-way through writing a block, leaves a file
// that reads as it was before the change or as it is after it, never anything else; the next
// opening for writing finishes the change, and a reader sees it finished without touching a byte.

#include "CryptFixture.h"
#include "FailingFileSystem.h"
#include "cryptfs/BlockFormat.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using quilla::cryptfs::kBlockSize;
using quilla::storage::FileSystem;
using quilla::storage::PosixFileSystem;

namespace {

// Writes only the first half of the n-th write, then the process dies: a torn write.
class TearingFileSystem : public PosixFileSystem
{
public:
    explicit TearingFileSystem(int n) : tearAt_(n) {}
    bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                 std::string& error) override
    {
        if (++seen_ == tearAt_) {
            PosixFileSystem::WriteAt(fd, offset, buffer, n / 2, error);
            ::_exit(FailingFileSystem::kCrashStatus);
        }
        return PosixFileSystem::WriteAt(fd, offset, buffer, n, error);
    }

private:
    int tearAt_;
    int seen_ = 0;
};

// Runs `work` in a child process; true when the child died at the injected moment, false when
// it ran to its end.
bool DiesOnTheWay(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == FailingFileSystem::kCrashStatus) << code;
    return code == FailingFileSystem::kCrashStatus;
}

struct Change
{
    const char* name;
    std::function<bool(FileSystem&, int)> apply;
    std::string after; // the file's contents once the change is done
};

const std::string kBefore = Pattern(2 * kBlockSize + 300, 'b');

std::string Replaced(std::string s, std::size_t at, const std::string& with)
{
    if (s.size() < at + with.size()) {
        s.resize(at + with.size(), '\0');
    }
    return s.replace(at, with.size(), with);
}

std::vector<Change> Changes()
{
    const std::string added = Pattern(5000, 'n');
    const auto write = [](std::uint64_t at, std::string bytes) {
        return [at, bytes](FileSystem& fs, int fd) {
            std::string e;
            return fs.WriteAt(fd, at, bytes.data(), bytes.size(), e);
        };
    };
    const auto truncate = [](std::uint64_t size) {
        return [size](FileSystem& fs, int fd) {
            std::string e;
            return fs.Truncate(fd, size, e);
        };
    };
    std::string grown = kBefore;
    grown.resize(3 * kBlockSize + 5, '\0');
    return {
        {"append across a block edge", write(kBefore.size(), added), kBefore + added},
        {"overwrite across two blocks", write(kBlockSize - 5, "0123456789"),
         Replaced(kBefore, kBlockSize - 5, "0123456789")},
        {"write past the end", write(kBefore.size() + 7000, "far"),
         Replaced(kBefore, kBefore.size() + 7000, "far")},
        {"shrink", truncate(kBlockSize + 1), kBefore.substr(0, kBlockSize + 1)},
        {"grow", truncate(3 * kBlockSize + 5), grown},
    };
}

} // namespace

class TornWriteTest : public CryptTest
{
protected:
    void SetUp() override
    {
        CryptTest::SetUp();
        path = InDiary("Travel.qld");
    }
    void Reset()
    {
        std::remove((path + ".wal").c_str());
        std::remove(path.c_str());
        ASSERT_TRUE(PutFile(*Layer(), path, kBefore));
    }
    void Run(FileSystem& inner, const Change& change)
    {
        auto layer = Layer(&inner);
        std::string error;
        const int fd = layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
        if (fd < 0 || !change.apply(*layer, fd) || !layer->Sync(fd, error) ||
            !layer->Close(fd, error)) {
            ::_exit(3);
        }
    }
    // What a reader sees, then what is there once a writer opened the file.
    void ExpectOldOrNew(const Change& change, const std::string& when)
    {
        std::string seen;
        std::string error;
        ASSERT_TRUE(GetFile(*Layer(), path, seen, error)) << when << ": " << error;
        EXPECT_TRUE(seen == kBefore || seen == change.after) << when << ": neither old nor new";
        auto layer = Layer();
        const int fd = layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
        ASSERT_GE(fd, 0) << when << ": " << error;
        ASSERT_TRUE(layer->Close(fd, error));
        EXPECT_FALSE(posix.Exists(path + ".wal")) << when;
        std::string settled;
        ASSERT_TRUE(GetFile(*layer, path, settled, error)) << when << ": " << error;
        EXPECT_EQ(settled, seen) << when << ": the reader saw something else";
    }
    std::string path;
};

TEST_F(TornWriteTest, AKillAfterAnyStepLeavesTheOldOrTheNewFile)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        bool died = true;
        for (int step = 1; died && step < 100; ++step) {
            Reset();
            died = DiesOnTheWay([&] {
                FailingFileSystem fs;
                fs.CrashAfter(step);
                Run(fs, change);
            });
            ExpectOldOrNew(change, "killed after step " + std::to_string(step));
        }
        EXPECT_FALSE(died) << "the change never ran to its end";
        std::string done;
        std::string error;
        ASSERT_TRUE(GetFile(*Layer(), path, done, error));
        EXPECT_EQ(done, change.after);
    }
}

TEST_F(TornWriteTest, AWriteTornHalfWayIsFinishedOrNeverHappened)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        bool died = true;
        for (int write = 1; died && write < 100; ++write) {
            Reset();
            died = DiesOnTheWay([&] {
                TearingFileSystem fs(write);
                Run(fs, change);
            });
            ExpectOldOrNew(change, "torn at write " + std::to_string(write));
        }
        EXPECT_FALSE(died);
    }
}

// A journal found beside a file that it was not written for (the file was replaced since) is
// dropped, not replayed onto the wrong file; a reader leaves journal and file as they are.
TEST_F(TornWriteTest, AJournalIsReplayedOnlyOntoItsOwnFile)
{
    const Change change = Changes()[1];
    // Find the kill that leaves a whole journal and the file not yet touched.
    std::string journal;
    for (int step = 1; step < 100 && journal.empty(); ++step) {
        Reset();
        const std::string raw = RawBytes(path);
        DiesOnTheWay([&] {
            FailingFileSystem fs;
            fs.CrashAfter(step);
            Run(fs, change);
        });
        if (posix.Exists(path + ".wal") && RawBytes(path) == raw &&
            !RawBytes(path + ".wal").empty()) {
            journal = RawBytes(path + ".wal");
        }
    }
    ASSERT_FALSE(journal.empty());

    // A reader sees the change done, and writes nothing.
    const auto before = std::make_pair(RawBytes(path), RawBytes(path + ".wal"));
    std::string seen;
    std::string error;
    ASSERT_TRUE(GetFile(*Layer(), path, seen, error)) << error;
    EXPECT_EQ(seen, change.after);
    EXPECT_EQ(std::make_pair(RawBytes(path), RawBytes(path + ".wal")), before);

    // Put beside another file, the journal is dropped.
    const std::string other = InDiary("Travel.qlr");
    ASSERT_TRUE(PutFile(*Layer(), other, kBefore));
    const std::string otherRaw = RawBytes(other);
    PutRawBytes(other + ".wal", journal);
    ASSERT_TRUE(GetFile(*Layer(), other, seen, error)) << error;
    EXPECT_EQ(seen, kBefore);
    auto layer = Layer();
    const int fd = layer->Open(other, FileSystem::OpenMode::ReadWriteCreate, error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_TRUE(layer->Close(fd, error));
    EXPECT_EQ(RawBytes(other), otherRaw);
    EXPECT_FALSE(posix.Exists(other + ".wal"));
}
