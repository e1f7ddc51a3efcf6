#pragma once

// A temporary folder with one diary's place in it ("Travel.qli" and the folder "Travel"), a
// random master key, and helpers to write and read whole files through a file layer.

#include "cryptfs/CryptFileSystem.h"
#include "cryptfs/SecretBytes.h"
#include "files/FileSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

std::string RawBytes(const std::string& path);
void PutRawBytes(const std::string& path, const std::string& bytes);
// Changes one byte in place (no truncation, which would make the file system flush each time).
void PokeRawByte(const std::string& path, std::size_t at, char byte);

// The real file system without its syncs, for tests of contents rather than of durability.
class UnsyncedFileSystem : public quilla::storage::PosixFileSystem
{
public:
    bool Sync(int, std::string&) override { return true; }
    bool SyncDirectory(const std::string&, std::string&) override { return true; }
};

// Writes `content` as the whole file (made when missing), synced and closed.
::testing::AssertionResult PutFile(quilla::storage::FileSystem& fs, const std::string& path,
                                   const std::string& content);
// Reads the whole file; on failure `error` says why.
bool GetFile(quilla::storage::FileSystem& fs, const std::string& path, std::string& content,
             std::string& error);
// Bytes that show where they came from: byte i of `tag`'s pattern.
std::string Pattern(std::size_t n, char tag = 'a');

class CryptTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A layer over `inner` (the real file system when none) with this test's master key.
    std::unique_ptr<quilla::cryptfs::CryptFileSystem>
    Layer(quilla::storage::FileSystem* inner = nullptr);
    // A file of the diary: "<folder>/Travel/<name>".
    std::string InDiary(const std::string& name) const { return diaryDir + "/" + name; }

    std::string folder;
    std::string indexPath;
    std::string diaryDir;
    quilla::storage::PosixFileSystem posix;
    std::unique_ptr<quilla::cryptfs::SecretBytes> masterKey;
};
