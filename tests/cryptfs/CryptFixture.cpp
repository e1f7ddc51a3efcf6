/*
 * Supplies the shared tools of the encryption tests. Raw standard-library file access looks at the
 * bytes on disk, past any layer. The helpers write and read whole files through any FileSystem,
 * and a pattern makes reproducible content. The fixture makes a fresh temporary folder with an
 * index path and a diary folder, plus a random master key. Each test then builds encrypting layers
 * over the real file system or over one it supplies, all sharing that key and the same diary
 * scope.
 */
#include "CryptFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sodium.h>

namespace fs = std::filesystem;
using quilla::cryptfs::CryptFileSystem;
using quilla::cryptfs::DiaryFileScope;
using quilla::cryptfs::SecretBytes;
using quilla::storage::FileSystem;

std::string RawBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file. A missing file leaves the stream failed and yields an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutRawBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PokeRawByte(const std::string& path, std::size_t at, char byte)
{
    // Opening with in|out neither truncates nor creates, so the file must already exist.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.put(byte);
}

::testing::AssertionResult PutFile(FileSystem& fs, const std::string& path,
                                   const std::string& content)
{
    std::string error;
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadWriteCreate, error);
    if (fd < 0) {
        return ::testing::AssertionFailure() << "open " << path << ": " << error;
    }
    // Truncating first stops a shorter content from leaving the old tail behind. The chain stops
    // at the first failure, and error holds its reason.
    const bool ok = fs.Truncate(fd, 0, error) &&
                    fs.WriteAt(fd, 0, content.data(), content.size(), error) && fs.Sync(fd, error);
    // Close is tried even after a failed write, with its own error string. This keeps the write's
    // error from being overwritten.
    std::string closeError;
    const bool closed = fs.Close(fd, closeError);
    if (!ok || !closed) {
        return ::testing::AssertionFailure() << "write " << path << ": " << error << closeError;
    }
    return ::testing::AssertionSuccess();
}

bool GetFile(FileSystem& fs, const std::string& path, std::string& content, std::string& error)
{
    content.clear();
    const int fd = fs.Open(path, FileSystem::OpenMode::ReadOnly, error);
    if (fd < 0) {
        return false;
    }
    std::uint64_t size = 0;
    bool ok = fs.Size(fd, size, error);
    if (ok) {
        content.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        // A short read counts as failure, so content is never shorter than the reported size.
        ok = fs.ReadAt(fd, 0, content.data(), content.size(), got, error) && got == size;
    }
    std::string ignored;
    fs.Close(fd, ignored);
    if (!ok) {
        // On any failure the caller gets an empty string, never a partial one.
        content.clear();
    }
    return ok;
}

std::string Pattern(std::size_t n, char tag)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        // Byte i is (31·i + tag + i/251) mod 256. With tag 'a' (97), bytes 0 and 1 are 97 and 128.
        // The i/251 term shifts the sequence, so it does not simply repeat every 256 bytes. Any
        // char tag works, negative ones included, because the sum wraps and the mask keeps the low
        // eight bits.
        s[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(tag) + i / 251) & 0xff);
    }
    return s;
}

void CryptTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "quilla-crypt-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The index sits beside the diary folder of the same stem, which is the layout DiaryFileScope
    // is given.
    indexPath = folder + "/Travel.qli";
    diaryDir = folder + "/Travel";
    fs::create_directory(diaryDir);
    masterKey = std::make_unique<SecretBytes>(quilla::cryptfs::kMasterKeySize);
    // Each test gets its own random key from libsodium.
    randombytes_buf(masterKey->data(), masterKey->size());
}

void CryptTest::TearDown()
{
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing if the folder is already gone.
    fs::remove_all(folder, ec);
}

std::unique_ptr<CryptFileSystem> CryptTest::Layer(FileSystem* inner)
{
    // Every call builds a new layer with the same key and scope. A second layer can therefore read
    // what an earlier one wrote.
    return std::make_unique<CryptFileSystem>(inner != nullptr ? *inner : posix, *masterKey,
                                             DiaryFileScope(indexPath));
}
