#pragma once

// The write-ahead journal of one encrypted file ("<file>.wal" beside it). Before a write changes
// an encrypted file in place, the new bytes (whole sealed blocks, the header of a new file) and
// the file's new length go to the journal and are synced; only then is the file changed. A kill
// or a power loss in the middle of the change leaves a journal that the next opening of the file
// replays, so a block is never left half old and half new. A record cut short by the kill is
// not whole: it is dropped, and the file was not touched for it yet. The journal is emptied once
// the file itself is synced, and removed when the file is closed.
//
// Record (numbers little-endian):
//   "QLJR" | version uint16 (1) | extent count uint16 | record length uint32 | file ID (16) |
//   new file length uint64 | per extent: offset uint64, length uint32, bytes |
//   BLAKE2b-256 of everything before it (32)
//
// Records carry only ciphertext: replaying one needs no key.

#include "cryptfs/BlockFormat.h"
#include "files/FileSystem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quilla::cryptfs {

struct JournalExtent
{
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct JournalRecord
{
    std::array<std::uint8_t, kFileIdSize> fileId{};
    std::uint64_t cipherSize = 0;
    std::vector<JournalExtent> extents;

    std::vector<std::uint8_t> Serialize() const;
};

// The most one record may carry: larger writes are split into several records.
inline constexpr std::size_t kMaxRecordPayload = std::size_t{4} << 20;

std::string JournalPathFor(const std::string& path);
bool IsJournalName(const std::string& name);

// Reads the whole records of a journal, in order, up to the first one that is cut short or
// damaged. False only when the journal cannot be read at all.
bool LoadJournal(storage::FileSystem& fs, const std::string& journalPath,
                 std::vector<JournalRecord>& records, std::string& error);

// Writes the records into the file open as `fd`, sets its length and syncs it.
bool ReplayJournal(storage::FileSystem& fs, int fd, const std::vector<JournalRecord>& records,
                   std::string& error);

// The file as replaying the records would leave it, for readers that change nothing.
class CipherOverlay
{
public:
    CipherOverlay(std::uint64_t fileSize, const std::vector<JournalRecord>& records);
    std::uint64_t Size() const { return size_; }
    // Patches `n` bytes at `offset` that were read from the file (`fromFile` of them; the rest
    // lies beyond the file's end) into the replayed picture; returns how many bytes exist there.
    std::size_t Patch(std::uint64_t offset, std::uint8_t* bytes, std::size_t n,
                      std::size_t fromFile) const;

private:
    std::uint64_t size_;
    std::uint64_t fileLimit_; // bytes from here on were cut off by a record: zeros or extents
    std::vector<JournalExtent> extents_;
};

// The journal of a file open for writing.
class BlockJournal
{
public:
    BlockJournal(storage::FileSystem& fs, std::string filePath);
    ~BlockJournal();
    BlockJournal(const BlockJournal&) = delete;
    BlockJournal& operator=(const BlockJournal&) = delete;

    bool Empty() const { return length_ == 0; }
    // Appends a record and syncs it; on failure the journal is as it was.
    bool Append(const JournalRecord& record, std::string& error);
    // Takes the last record back (its change to the file was undone).
    bool DropLast(std::string& error);
    // Empties the journal once the file was synced.
    bool Clear(std::string& error);
    // Closes and removes the journal file; it must be empty.
    void Remove();

private:
    bool OpenFile(std::string& error);

    storage::FileSystem& fs_;
    std::string path_;
    int fd_ = -1;
    std::uint64_t length_ = 0;
    std::uint64_t lastStart_ = 0;
};

} // namespace quilla::cryptfs
