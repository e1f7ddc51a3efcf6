// Changed, moved, replayed and cut ciphertext never reads as data: the read fails with a reason
// that names the file and the offset, and the blocks that were left alone still read.

#include "CryptFixture.h"
#include "cryptfs/BlockFormat.h"

using quilla::cryptfs::BlockOffset;
using quilla::cryptfs::kBlockSize;
using quilla::cryptfs::kHeaderSize;
using quilla::cryptfs::kSealedBlockSize;
using quilla::storage::FileSystem;

namespace {

// Reads `n` bytes at `offset` through the layer.
bool ReadRange(FileSystem& fs, const std::string& path, std::uint64_t offset, std::size_t n,
               std::string& out, std::string& error)
{
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadOnly, error);
    if (fd < 0) {
        return false;
    }
    out.assign(n, '\0');
    std::size_t got = 0;
    const bool ok = fs.ReadAt(fd, offset, out.data(), n, got, error);
    out.resize(got);
    std::string ignored;
    fs.Close(fd, ignored);
    return ok;
}

std::string Block(const std::string& raw, std::uint64_t index)
{
    return raw.substr(BlockOffset(index), kSealedBlockSize);
}

} // namespace

class TamperTest : public CryptTest
{
protected:
    void SetUp() override
    {
        CryptTest::SetUp();
        layer = Layer();
        path = InDiary("Travel.qld");
    }
    std::unique_ptr<quilla::cryptfs::CryptFileSystem> layer;
    std::string path;
};

TEST_F(TamperTest, EveryFlippedByteOfASmallFileIsDetected)
{
    const std::string content = Pattern(kBlockSize + 900);
    ASSERT_TRUE(PutFile(*layer, path, content));
    const std::string raw = RawBytes(path);
    for (std::size_t at = 0; at < raw.size(); ++at) {
        for (const std::uint8_t flip : {0x01, 0x80}) {
            PokeRawByte(path, at, static_cast<char>(raw[at] ^ flip));
            std::string back;
            std::string error;
            ASSERT_FALSE(GetFile(*layer, path, back, error)) << "byte " << at << " read as data";
            EXPECT_TRUE(back.empty());
            ASSERT_NE(error.find(path), std::string::npos) << error;
            if (at >= BlockOffset(1)) {
                // The first block was left alone: it still reads.
                EXPECT_NE(error.find("byte 4096"), std::string::npos) << error;
                ASSERT_TRUE(ReadRange(*layer, path, 0, kBlockSize, back, error)) << error;
                EXPECT_EQ(back, content.substr(0, kBlockSize));
            } else if (at >= kHeaderSize) {
                EXPECT_NE(error.find("byte 0"), std::string::npos) << error;
            }
        }
        PokeRawByte(path, at, raw[at]);
    }
}

TEST_F(TamperTest, BlocksSwappedMovedOrReplayedDoNotOpen)
{
    const std::string content = Pattern(3 * kBlockSize + 10);
    ASSERT_TRUE(PutFile(*layer, path, content));
    const std::string raw = RawBytes(path);
    const std::string other = InDiary("Travel.qlr");
    ASSERT_TRUE(PutFile(*layer, other, content));
    const std::string otherRaw = RawBytes(other);

    // An older copy of block 1, from before the write below.
    std::string error;
    const int fd = layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
    ASSERT_TRUE(layer->WriteAt(fd, kBlockSize + 5, "new", 3, error) && layer->Close(fd, error));
    const std::string rewritten = RawBytes(path);

    struct Case
    {
        const char* what;
        std::string bytes;
        std::uint64_t damagedBlock;
    };
    std::string swapped = raw;
    swapped.replace(BlockOffset(0), kSealedBlockSize, Block(raw, 1));
    swapped.replace(BlockOffset(1), kSealedBlockSize, Block(raw, 0));
    std::string fromOtherFile = raw;
    fromOtherFile.replace(BlockOffset(2), kSealedBlockSize, Block(otherRaw, 2));
    std::string replayed = rewritten;
    replayed.replace(BlockOffset(0), kSealedBlockSize, Block(raw, 1));
    std::string otherHeader = raw;
    otherHeader.replace(0, kHeaderSize, otherRaw.substr(0, kHeaderSize));
    const Case cases[] = {{"two blocks swapped", swapped, 0},
                          {"a block from another file", fromOtherFile, 2},
                          {"an old copy of a block put elsewhere", replayed, 0},
                          {"the header of another file", otherHeader, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutRawBytes(path, c.bytes);
        std::string back;
        ASSERT_FALSE(GetFile(*layer, path, back, error));
        EXPECT_NE(error.find("byte " + std::to_string(c.damagedBlock * kBlockSize)),
                  std::string::npos)
            << error;
    }
}

TEST_F(TamperTest, ACutFileIsNeverReadAsAShorterOne)
{
    const std::string content = Pattern(3 * kBlockSize + 100);
    ASSERT_TRUE(PutFile(*layer, path, content));
    const std::string raw = RawBytes(path);
    const std::size_t cuts[] = {
        BlockOffset(3),      // the last block dropped whole
        BlockOffset(2),      // two blocks dropped
        BlockOffset(3) + 60, // inside the last block
        BlockOffset(3) + 10, // inside the last block's nonce
        BlockOffset(1) + 1,  // one byte of a block left
        kHeaderSize,         // the header alone
        kHeaderSize - 3,     // not even the header
        raw.size() - 1,      // the last byte
    };
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        PutRawBytes(path, raw.substr(0, cut));
        std::string back;
        std::string error;
        ASSERT_FALSE(GetFile(*layer, path, back, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // Bytes added at the end are caught the same way.
    PutRawBytes(path, raw + std::string(kSealedBlockSize, '\0'));
    std::string back;
    std::string error;
    EXPECT_FALSE(GetFile(*layer, path, back, error));
}

TEST_F(TamperTest, AFileWithoutTheHeaderIsRefusedWithAReason)
{
    ASSERT_TRUE(PutFile(*layer, path, "abc"));
    const std::string encrypted = RawBytes(path);
    PutRawBytes(path, "plain text that was never encrypted");
    std::string back;
    std::string error;
    EXPECT_FALSE(GetFile(*layer, path, back, error));
    EXPECT_NE(error.find("not an encrypted file"), std::string::npos) << error;
    EXPECT_FALSE(PutFile(*layer, path, "abc")); // nor written over

    PutRawBytes(path, encrypted);
    std::string raw = RawBytes(path);
    raw[4] = 2; // a format version from the future
    PutRawBytes(path, raw);
    EXPECT_FALSE(GetFile(*layer, path, back, error));
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
}

// Writes never build on a block that does not open: they fail, and the damage stays visible.
TEST_F(TamperTest, AWriteThatNeedsADamagedBlockFails)
{
    ASSERT_TRUE(PutFile(*layer, path, Pattern(kBlockSize + 100)));
    std::string raw = RawBytes(path);
    raw[BlockOffset(1) + 30] ^= 0x10;
    PutRawBytes(path, raw);
    std::string error;
    const int fd = layer->Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_FALSE(layer->WriteAt(fd, kBlockSize + 100, "more", 4, error));
    EXPECT_NE(error.find("byte 4096"), std::string::npos) << error;
    EXPECT_FALSE(layer->Truncate(fd, kBlockSize + 50, error));
    ASSERT_TRUE(layer->Close(fd, error)) << error;
    EXPECT_EQ(RawBytes(path), raw);
}

// Long reads open their blocks on two threads: the damage reported is still the first one.
TEST_F(TamperTest, ALongReadNamesTheFirstDamagedBlock)
{
    const std::string content = Pattern(100 * kBlockSize + 5);
    ASSERT_TRUE(PutFile(*layer, path, content));
    const std::string raw = RawBytes(path);
    std::string back;
    std::string error;
    ASSERT_TRUE(GetFile(*layer, path, back, error)) << error;
    EXPECT_EQ(back, content);
    for (const std::vector<std::uint64_t>& damaged :
         {std::vector<std::uint64_t>{70}, {10, 70}, {60, 99}, {0}}) {
        std::string changed = raw;
        for (std::uint64_t block : damaged) {
            changed[BlockOffset(block) + 100] ^= 0x20;
        }
        PutRawBytes(path, changed);
        ASSERT_FALSE(GetFile(*layer, path, back, error));
        EXPECT_NE(error.find("at byte " + std::to_string(damaged.front() * kBlockSize) + ":"),
                  std::string::npos)
            << error;
    }
}
