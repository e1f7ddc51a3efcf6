#pragma once

// The encrypting file layer: the engine's FileSystem seam over another one (the real file
// system, or a failing one in tests), encrypting the files of one diary block by block
// (BlockFormat.h) while every other path passes through unchanged. Through it each file reads
// and writes exactly as the engine wrote it; on disk only sealed blocks are found.
//
// Files opened for writing change through a write-ahead journal (BlockJournal.h), so a kill at
// any moment never leaves a block torn; the next opening of the file finishes the write. Files
// made by CreateUnique (the engine's temporary files, which count only once renamed) are
// written without one, their last block held in memory until it is full, synced or closed.
// A block that fails to open is an error naming the file and the plaintext offset; no data of
// it is returned, and the file's other blocks still read.
//
// One thread, like the engine. Descriptors are the inner file system's.

#include "cryptfs/BlockCipher.h"
#include "cryptfs/BlockJournal.h"
#include "cryptfs/DiaryFileScope.h"
#include "files/FileSystem.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace quilla::cryptfs {

class CryptFileSystem : public storage::FileSystem
{
public:
    // `masterKey` is used to derive the content key and not kept.
    CryptFileSystem(storage::FileSystem& inner, const SecretBytes& masterKey, DiaryFileScope scope);
    ~CryptFileSystem() override;
    CryptFileSystem(const CryptFileSystem&) = delete;
    CryptFileSystem& operator=(const CryptFileSystem&) = delete;

    const DiaryFileScope& Scope() const { return scope_; }
    storage::FileSystem& Inner() { return inner_; }

    int Open(const std::string& path, OpenMode mode, std::string& error) override;
    bool Close(int fd, std::string& error) override;
    bool Size(int fd, std::uint64_t& size, std::string& error) override;
    bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got,
                std::string& error) override;
    bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                 std::string& error) override;
    bool Truncate(int fd, std::uint64_t size, std::string& error) override;
    bool Sync(int fd, std::string& error) override;
    int CreateUnique(const std::string& dir, const std::string& prefix, const std::string& suffix,
                     std::string& path, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool Link(const std::string& from, const std::string& to, std::string& error) override;
    bool MakeDirectory(const std::string& path, std::string& error) override;
    bool SyncDirectory(const std::string& dir, std::string& error) override;
    bool Exists(const std::string& path) override;
    bool Mode(const std::string& path, std::uint32_t& mode) override;
    bool SetMode(int fd, std::uint32_t mode, std::string& error) override;
    bool List(const std::string& dir, std::vector<std::string>& names, std::string& error) override;

    // Finishes the write an interrupted run left in the journal of `path` (or drops a journal
    // that was cut short before the file was touched). Done by every opening for writing.
    bool Settle(const std::string& path, std::string& error);

private:
    struct Handle;
    struct SharedJournal
    {
        std::unique_ptr<BlockJournal> journal;
        int users = 0;
    };

    Handle* Find(int fd);
    bool LiveJournal(const std::string& path) const;
    // Reads the journal an interrupted run left, if it concerns the file as it is now.
    bool PendingRecords(const std::string& path, std::vector<JournalRecord>& records,
                        std::string& error);
    bool ReadHeader(Handle& h, int fd, std::string& error);

    bool CipherSize(Handle& h, int fd, std::uint64_t& size, std::string& error);
    bool ReadCipher(Handle& h, int fd, std::uint64_t offset, std::uint8_t* out, std::size_t n,
                    std::string& error);
    bool Layout(Handle& h, int fd, CipherLayout& layout, std::string& error);
    bool OpenBlock(Handle& h, int fd, const CipherLayout& layout, std::uint64_t index,
                   std::uint8_t* plain, std::string& error);

    // Sets the plaintext length to `newSize` and writes `n` bytes at `offset`, in steps that
    // each change the file through one journal record.
    bool Change(Handle& h, int fd, std::uint64_t newSize, std::uint64_t offset,
                const std::uint8_t* data, std::size_t n, std::string& error);
    bool ChangeOnce(Handle& h, int fd, std::uint64_t newSize, std::uint64_t offset,
                    const std::uint8_t* data, std::size_t n, std::string& error);
    bool WriteImage(Handle& h, int fd, std::uint64_t imageOffset,
                    const std::vector<std::uint8_t>& image, std::uint64_t newCipherSize,
                    std::string& error);
    // Appends to a file made here, through the block held in memory.
    bool AppendHeld(Handle& h, int fd, const std::uint8_t* data, std::size_t n, std::string& error);
    bool FlushHeld(Handle& h, int fd, std::string& error);

    std::string DamagedAt(const Handle& h, std::uint64_t plainOffset) const;

    storage::FileSystem& inner_;
    BlockCipher cipher_;
    DiaryFileScope scope_;
    std::unordered_map<int, std::unique_ptr<Handle>> handles_;
    std::map<std::string, SharedJournal> journals_;
};

} // namespace quilla::cryptfs
