// Files written through the encrypting layer read back byte for byte, whatever the sizes and
// the order of writes, and nothing of them lies on disk in the clear.

#include "CryptFixture.h"
#include "cryptfs/BlockFormat.h"

#include <filesystem>
#include <random>

using quilla::cryptfs::CipherSizeFor;
using quilla::cryptfs::kBlockSize;
using quilla::storage::FileSystem;

namespace {

constexpr std::size_t kSizes[] = {0,
                                  1,
                                  kBlockSize - 1,
                                  kBlockSize,
                                  kBlockSize + 1,
                                  2 * kBlockSize - 1,
                                  2 * kBlockSize,
                                  2 * kBlockSize + 1,
                                  3 * kBlockSize + 7,
                                  40000};

std::uint64_t ExpectedCipherSize(std::size_t plain)
{
    return plain == 0 ? 0 : CipherSizeFor(plain);
}

} // namespace

class BlockLayerTest : public CryptTest
{
};

TEST_F(BlockLayerTest, EverySizeAroundTheBlockEdgesReadsBackWhole)
{
    auto layer = Layer();
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        const std::string path = InDiary("Travel.qld");
        const std::string content = Pattern(size);
        ASSERT_TRUE(PutFile(*layer, path, content));
        std::string back;
        std::string error;
        ASSERT_TRUE(GetFile(*layer, path, back, error)) << error;
        EXPECT_EQ(back, content);
        EXPECT_EQ(RawBytes(path).size(), ExpectedCipherSize(size));
        if (size >= 16) {
            EXPECT_EQ(RawBytes(path).find(content.substr(0, 16)), std::string::npos);
        }
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
}

// The engine's temporary files are written in appends of every size; the layer holds their
// last block back until it is full, and the result must not depend on how the bytes came.
TEST_F(BlockLayerTest, AppendsInPiecesOfAnySizeGiveTheSameFile)
{
    auto layer = Layer();
    for (std::size_t piece : {std::size_t{1}, std::size_t{420}, kBlockSize, kBlockSize + 3}) {
        for (std::size_t size : kSizes) {
            SCOPED_TRACE(std::to_string(piece) + " " + std::to_string(size));
            const std::string content = Pattern(size, 'p');
            std::string path;
            std::string error;
            const int fd = layer->CreateUnique(diaryDir, ".QLD", ".tmp", path, error);
            ASSERT_GE(fd, 0) << error;
            for (std::size_t at = 0; at < size; at += piece) {
                const std::size_t n = std::min(piece, size - at);
                ASSERT_TRUE(layer->WriteAt(fd, at, content.data() + at, n, error)) << error;
            }
            std::uint64_t reported = 0;
            ASSERT_TRUE(layer->Size(fd, reported, error));
            EXPECT_EQ(reported, size);
            ASSERT_TRUE(layer->Sync(fd, error));
            ASSERT_TRUE(layer->Close(fd, error));
            std::string back;
            ASSERT_TRUE(GetFile(*layer, path, back, error)) << error;
            EXPECT_EQ(back, content);
            EXPECT_EQ(RawBytes(path).size(), ExpectedCipherSize(size));
            std::remove(path.c_str());
        }
    }
}

// Random writes (inside, across and past the end, leaving gaps), truncations (shrinking and
// growing) and reads, against a plain string as the model, with the file reopened now and then.
// The generator starts from a fixed value, so a failure repeats.
TEST_F(BlockLayerTest, RandomChangesMatchAPlainModel)
{
    UnsyncedFileSystem unsynced;
    auto layer = Layer(&unsynced);
    std::mt19937 rng(20240611);
    const auto below = [&rng](std::size_t n) {
        return static_cast<std::size_t>(rng() % static_cast<unsigned>(n));
    };
    for (const bool temporary : {false, true}) {
        SCOPED_TRACE(temporary ? "made by CreateUnique" : "opened");
        std::string model;
        std::string path = InDiary(temporary ? "unused" : "Travel.qlr");
        std::string error;
        int fd = temporary ? layer->CreateUnique(diaryDir, ".QLR", ".tmp", path, error)
                           : layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
        ASSERT_GE(fd, 0) << error;
        for (int step = 0; step < 1500; ++step) {
            SCOPED_TRACE(step);
            const std::size_t pick = below(100);
            if (pick < 45) {
                // Temporary files mostly grow by appends, as the engine writes them.
                const std::size_t at =
                    temporary && pick < 35 ? model.size() : below(model.size() + 6000);
                const std::string data = Pattern(below(9000), static_cast<char>(step));
                ASSERT_TRUE(layer->WriteAt(fd, at, data.data(), data.size(), error)) << error;
                if (model.size() < at + data.size()) {
                    model.resize(at + data.size(), '\0');
                }
                model.replace(at, data.size(), data);
            } else if (pick < 55) {
                const std::size_t size = below(model.size() + 9000);
                ASSERT_TRUE(layer->Truncate(fd, size, error)) << error;
                model.resize(size, '\0');
            } else if (pick < 85) {
                const std::size_t at = below(model.size() + 100);
                std::string got(below(20000), '\x55');
                std::size_t n = 0;
                ASSERT_TRUE(layer->ReadAt(fd, at, got.data(), got.size(), n, error)) << error;
                const std::string want = at < model.size() ? model.substr(at, got.size()) : "";
                ASSERT_EQ(got.substr(0, n), want);
            } else if (pick < 92) {
                ASSERT_TRUE(layer->Sync(fd, error)) << error;
            } else {
                ASSERT_TRUE(layer->Close(fd, error)) << error;
                fd = layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
                ASSERT_GE(fd, 0) << error;
            }
            std::uint64_t size = 0;
            ASSERT_TRUE(layer->Size(fd, size, error)) << error;
            ASSERT_EQ(size, model.size());
        }
        ASSERT_TRUE(layer->Close(fd, error)) << error;
        std::string back;
        ASSERT_TRUE(GetFile(*Layer(), path, back, error)) << error;
        EXPECT_EQ(back, model);
        EXPECT_FALSE(quilla::storage::PosixFileSystem().Exists(path + ".wal"));
    }
}

// Recordings, clips for the player and scratch pads kept elsewhere are not the diary's: they
// pass through as they are. The key file and the journals are the layer's own and stay out of
// the engine's sight.
TEST_F(BlockLayerTest, OnlyTheDiarysFilesAreEncrypted)
{
    auto layer = Layer();
    const std::string outside = folder + "/recording.wav";
    ASSERT_TRUE(PutFile(*layer, outside, "RIFF plain"));
    EXPECT_EQ(RawBytes(outside), "RIFF plain");
    std::string path;
    std::string error;
    const int fd = layer->CreateUnique(folder, "QLV", ".wav", path, error);
    ASSERT_TRUE(layer->WriteAt(fd, 0, "RIFF", 4, error) && layer->Close(fd, error));
    EXPECT_EQ(RawBytes(path), "RIFF");

    for (const std::string& mine : {indexPath, InDiary("Travel.qla"), InDiary("Travel.ql0")}) {
        ASSERT_TRUE(PutFile(*layer, mine, "secret"));
        EXPECT_EQ(RawBytes(mine).find("secret"), std::string::npos) << mine;
    }
    // However a path is spelled, a file of the diary is encrypted.
    std::filesystem::create_directory_symlink(diaryDir, folder + "/link");
    for (const std::string& spelled :
         {folder + "/./Travel//Travel.qlc", folder + "/Travel/../Travel/Travel.qlm",
          folder + "/link/Travel.qlx", folder + "/./Travel.qli"}) {
        ASSERT_TRUE(PutFile(*layer, spelled, "secret"));
        EXPECT_EQ(RawBytes(spelled).find("secret"), std::string::npos) << spelled;
    }
    const int index = layer->CreateUnique(folder + "/", ".QLI", ".tmp", path, error);
    ASSERT_TRUE(layer->WriteAt(index, 0, "secret", 6, error) && layer->Close(index, error));
    EXPECT_EQ(RawBytes(path).find("secret"), std::string::npos);

    PutRawBytes(InDiary("Travel.qlkey"), "key");
    PutRawBytes(InDiary("Travel.qla.wal"), "");
    std::vector<std::string> names;
    ASSERT_TRUE(layer->List(diaryDir, names, error));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Travel.ql0", "Travel.qla", "Travel.qlc",
                                               "Travel.qlm", "Travel.qlx"}));
}
