/*
 * Provides an encrypting FileSystem over `inner_`. Paths the scope encrypts get a Handle keyed by
 * the inner descriptor; every other path is passed straight through. Opening first deals with any
 * journal left by an interrupted run: a writable open replays it onto disk (Settle), while a
 * read-only open reads through a CipherOverlay and leaves the disk alone. Reads work out the block
 * layout from the encrypted length, read sealed blocks in groups, and open them, on two threads
 * for long runs. Writable handles of one path share one BlockJournal counted in `journals_`; it is
 * removed when the last of them closes, and Rename, Remove and Link settle a file before touching
 * its name.
 */
#include "cryptfs/CryptFileSystem.h"

#include "cryptfs/CryptFileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <thread>

namespace quilla::cryptfs {

using storage::FileSystem;

namespace {

// Reads and decrypts up to this many blocks with one read.
constexpr std::uint64_t kReadGroup = 256;
// A read of at least this many blocks is opened on two threads.
constexpr std::uint64_t kParallelBlocks = 32;
// Means no block failed. Because it is the largest value, std::min over two results picks the
// lowest failing block.
constexpr std::uint64_t kNoBlock = UINT64_MAX;

bool UseHelperThread()
{
    // Computed once on first use. hardware_concurrency returns 0 when the count is unknown, which
    // counts here as one core.
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    return twoCores;
}

// The sealed blocks of one read, and where their plaintext goes.
struct BlockRun
{
    // The run holds references and a pointer, so it must not outlive the header, the layout, the
    // sealed buffer or the output.
    const FileHeader& header;
    const CipherLayout& layout;
    const std::uint8_t* sealed; // from the start of block `firstBlock`
    std::uint64_t firstBlock;
    std::uint64_t offset; // plaintext range wanted, and the buffer it goes to
    std::uint64_t end;
    std::uint8_t* out;
};

// Opens blocks `from` to `to` of the run into its buffer; returns the first that does not open,
// or kNoBlock.
std::uint64_t OpenBlocks(const BlockCipher& cipher, const BlockRun& run, std::uint64_t from,
                         std::uint64_t to)
{
    std::vector<std::uint8_t> plain;
    // Block i is located in the sealed buffer by its distance from firstBlock, and its sealed
    // length is its plaintext length plus overhead.
    for (std::uint64_t i = from; i <= to; ++i) {
        const std::size_t length = BlockLength(run.layout.plainSize, i);
        const std::uint64_t start = i * kBlockSize;
        const std::uint64_t copyFrom = std::max(start, run.offset);
        const std::uint64_t copyTo = std::min(start + length, run.end);
        // A block wanted whole is opened straight into the caller's buffer.
        const bool whole = copyFrom == start && copyTo == start + length;
        // A block that is only partly wanted is opened into `plain` and then copied. Example: with
        // offset 5000 and end 9000, block 1 (bytes 4096 to 8191) copies 3192 bytes to out+0, and
        // block 2 copies 808 bytes.
        if (!whole) {
            plain.resize(kBlockSize);
        }
        std::uint8_t* target = whole ? run.out + (start - run.offset) : plain.data();
        const std::uint8_t* sealed = run.sealed + (BlockOffset(i) - BlockOffset(run.firstBlock));
        // In a ragged layout the last whole block was sealed as not last, so it fails to open here
        // and the read reports damage at that block.
        if (!cipher.Open(run.header, i, i + 1 == run.layout.blocks, sealed, length + kBlockOverhead,
                         target)) {
            return i;
        }
        if (!whole) {
            std::copy_n(plain.data() + (copyFrom - start), copyTo - copyFrom,
                        run.out + (copyFrom - run.offset));
        }
    }
    return kNoBlock;
}

// Callers pass only checks other than Valid; Damaged shares the fallback message.
std::string HeaderProblem(const std::string& path, FileHeader::Check check)
{
    switch (check) {
    case FileHeader::Check::NotEncrypted:
        return path + " is not an encrypted file of this diary (it has no encryption header).";
    case FileHeader::Check::TooNew:
        return path + " was encrypted by a newer version of Quilla and cannot be read here.";
    case FileHeader::Check::Damaged:
    case FileHeader::Check::Valid:
        break;
    }
    return path + " is damaged: the header of the encrypted file is not whole.";
}

} // namespace

CryptFileSystem::CryptFileSystem(FileSystem& inner, const SecretBytes& masterKey,
                                 DiaryFileScope scope)
    : inner_(inner), cipher_(masterKey), scope_(std::move(scope))
{
}

CryptFileSystem::~CryptFileSystem()
{
    // Descriptors are gathered first because Close erases entries from `handles_`, which would
    // break iteration over it.
    std::vector<int> open;
    for (const auto& [fd, handle] : handles_) {
        open.push_back(fd);
    }
    std::string ignored;
    for (int fd : open) {
        Close(fd, ignored);
    }
}

CryptFileSystem::Handle* CryptFileSystem::Find(int fd)
{
    const auto it = handles_.find(fd);
    return it == handles_.end() ? nullptr : it->second.get();
}

std::string CryptFileSystem::DamagedAt(const Handle& h, std::uint64_t plainOffset) const
{
    return h.path + " is damaged at byte " + std::to_string(plainOffset) +
           ": that part does not open with the diary's key (it was changed or lost outside "
           "Quilla), so it was not read.";
}

bool CryptFileSystem::LiveJournal(const std::string& path) const
{
    // A live journal belongs to handles of this process that are open for writing, so it must be
    // neither replayed nor dropped by another open.
    return journals_.count(path) != 0;
}

// ---- Opening, journals left by interrupted runs -------------------------------------------

bool CryptFileSystem::PendingRecords(const std::string& path, std::vector<JournalRecord>& records,
                                     std::string& error)
{
    records.clear();
    const std::string journal = JournalPathFor(path);
    // No journal file, or one in use by this process, means nothing is pending.
    if (LiveJournal(path) || !inner_.Exists(journal)) {
        return true;
    }
    if (!LoadJournal(inner_, journal, records, error)) {
        error = "The journal " + journal + " of an interrupted write cannot be read: " + error;
        return false;
    }
    // Records with no file to apply them to are dropped, not replayed.
    if (records.empty() || !inner_.Exists(path)) {
        records.clear();
        return true;
    }
    // A journal counts only for the file it was written for; one that was left behind by a
    // file since replaced is dropped.
    const int fd = inner_.Open(path, OpenMode::ReadOnly, error);
    if (fd < 0) {
        return false;
    }
    std::uint8_t bytes[kHeaderSize] = {};
    std::size_t got = 0;
    const bool read = inner_.ReadAt(fd, 0, bytes, sizeof bytes, got, error);
    std::string ignored;
    inner_.Close(fd, ignored);
    if (!read) {
        return false;
    }
    const JournalRecord& first = records.front();
    bool belongs = false;
    // With a valid header on disk, the IDs must match. Otherwise, as with an empty or cut-short
    // file, the journal counts only if its first record writes a valid header with the same ID at
    // offset 0.
    if (FileHeader::Inspect(bytes, got) == FileHeader::Check::Valid) {
        belongs = std::equal(first.fileId.begin(), first.fileId.end(), bytes + 8);
    } else if (!first.extents.empty() && first.extents.front().offset == 0 &&
               first.extents.front().bytes.size() >= kHeaderSize) {
        // The file's first write, cut short before its header was whole.
        const std::uint8_t* header = first.extents.front().bytes.data();
        belongs = FileHeader::Inspect(header, kHeaderSize) == FileHeader::Check::Valid &&
                  std::equal(first.fileId.begin(), first.fileId.end(), header + 8);
    }
    if (!belongs) {
        records.clear();
    }
    return true;
}

bool CryptFileSystem::Settle(const std::string& path, std::string& error)
{
    if (LiveJournal(path)) {
        return true;
    }
    const std::string journal = JournalPathFor(path);
    if (!inner_.Exists(journal)) {
        return true;
    }
    std::vector<JournalRecord> records;
    if (!PendingRecords(path, records, error)) {
        return false;
    }
    // Records that do not belong were cleared, so in that case the journal is only removed below.
    if (!records.empty()) {
        const int fd = inner_.Open(path, OpenMode::ReadWriteCreate, error);
        if (fd < 0) {
            return false;
        }
        const bool replayed = ReplayJournal(inner_, fd, records, error);
        std::string ignored;
        inner_.Close(fd, ignored);
        if (!replayed) {
            error = "The write that was cut short in " + path + " cannot be finished: " + error;
            return false;
        }
    }
    // The journal goes only once the file it finishes is on disk.
    if (!inner_.Remove(journal, error) && inner_.Exists(journal)) {
        return false;
    }
    std::string ignored;
    // Syncing the directory makes the removal durable; an error here is ignored because the file
    // itself is already whole.
    inner_.SyncDirectory(storage::DirectoryOf(path), ignored);
    return true;
}

bool CryptFileSystem::ReadHeader(Handle& h, int fd, std::string& error)
{
    std::uint64_t size = 0;
    // Size and header both go through the overlay when there is one, so a read-only view sees the
    // replayed header.
    if (!CipherSize(h, fd, size, error)) {
        return false;
    }
    h.hasHeader = false;
    if (size == 0) {
        return true;
    }
    std::uint8_t bytes[kHeaderSize] = {};
    // A file shorter than a header reaches Inspect with its real length, which yields NotEncrypted
    // or Damaged.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderSize));
    if (!ReadCipher(h, fd, 0, bytes, n, error)) {
        return false;
    }
    const FileHeader::Check check = FileHeader::Inspect(bytes, n);
    if (check != FileHeader::Check::Valid) {
        error = HeaderProblem(h.path, check);
        return false;
    }
    std::copy_n(bytes, kHeaderSize, h.header.bytes.begin());
    h.hasHeader = true;
    return true;
}

int CryptFileSystem::Open(const std::string& path, OpenMode mode, std::string& error)
{
    if (!scope_.Encrypts(path)) {
        return inner_.Open(path, mode, error);
    }
    const bool writable = mode != OpenMode::ReadOnly;
    std::vector<JournalRecord> pending;
    // A writable open replays the pending write onto disk before opening; a read-only open only
    // collects the records.
    if (writable ? !Settle(path, error) : !PendingRecords(path, pending, error)) {
        return -1;
    }
    const int fd = inner_.Open(path, mode, error);
    if (fd < 0) {
        return fd;
    }
    auto handle = std::make_unique<Handle>();
    handle->path = path;
    handle->writable = writable;
    if (!pending.empty()) {
        std::uint64_t size = 0;
        if (!inner_.Size(fd, size, error)) {
            std::string ignored;
            inner_.Close(fd, ignored);
            return -1;
        }
        // The overlay is built before the header is read, so that read sees the replayed bytes.
        handle->overlay = std::make_unique<CipherOverlay>(size, pending);
    }
    if (!ReadHeader(*handle, fd, error)) {
        std::string ignored;
        inner_.Close(fd, ignored);
        return -1;
    }
    if (writable) {
        // Every writable handle of a path shares one journal, and `users` counts those handles.
        SharedJournal& shared = journals_[path];
        if (!shared.journal) {
            shared.journal = std::make_unique<BlockJournal>(inner_, path);
        }
        ++shared.users;
        handle->journal = shared.journal.get();
    }
    handles_[fd] = std::move(handle);
    return fd;
}

int CryptFileSystem::CreateUnique(const std::string& dir, const std::string& prefix,
                                  const std::string& suffix, std::string& path, std::string& error)
{
    const int fd = inner_.CreateUnique(dir, prefix, suffix, path, error);
    // When the scope does not encrypt such new names, the inner descriptor is returned with no
    // handle. A created file gets no journal: `journal` stays null and its data is held in the
    // handle.
    if (fd < 0 || !scope_.EncryptsNew(dir, prefix, suffix)) {
        return fd;
    }
    auto handle = std::make_unique<Handle>();
    handle->path = path;
    handle->writable = true;
    handle->held = true;
    handles_[fd] = std::move(handle);
    return fd;
}

bool CryptFileSystem::Close(int fd, std::string& error)
{
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.Close(fd, error);
    }
    // A failure to write the held block is kept in `ok`, but the handle is still released below.
    bool ok = FlushHeld(*h, fd, error);
    if (h->journal != nullptr) {
        // The journal may go once what it protects is on disk.
        if (ok && !h->journal->Empty() && (ok = inner_.Sync(fd, error))) {
            std::string ignored;
            h->journal->Clear(ignored);
        }
        auto it = journals_.find(h->path);
        // The last writer of the path removes the journal; Remove keeps a file that still has
        // records.
        if (it != journals_.end() && --it->second.users == 0) {
            it->second.journal->Remove();
            journals_.erase(it);
        }
    }
    handles_.erase(fd);
    std::string closeError;
    // The first error is kept, so a close error is reported only when nothing failed before it.
    if (!inner_.Close(fd, closeError) && ok) {
        error = closeError;
        ok = false;
    }
    return ok;
}

// ---- Reading -----------------------------------------------------------------------------

bool CryptFileSystem::CipherSize(Handle& h, int fd, std::uint64_t& size, std::string& error)
{
    if (h.overlay) {
        size = h.overlay->Size();
        return true;
    }
    return inner_.Size(fd, size, error);
}

bool CryptFileSystem::ReadCipher(Handle& h, int fd, std::uint64_t offset, std::uint8_t* out,
                                 std::size_t n, std::string& error)
{
    std::size_t got = 0;
    if (!inner_.ReadAt(fd, offset, out, n, got, error)) {
        return false;
    }
    if (h.overlay) {
        // The overlay turns the raw read into the replayed picture, and `got` becomes the number
        // of bytes that exist there.
        got = h.overlay->Patch(offset, out, n, got);
    }
    // A short read means the file is shorter than its layout said.
    if (got != n) {
        error = h.path + " changed while it was read.";
        return false;
    }
    return true;
}

bool CryptFileSystem::Layout(Handle& h, int fd, CipherLayout& layout, std::string& error)
{
    std::uint64_t size = 0;
    if (!CipherSize(h, fd, size, error)) {
        return false;
    }
    layout = CipherLayout::Of(size);
    // The header is read lazily for a file that was empty at open and has grown since.
    if (size > 0 && !h.hasHeader && !ReadHeader(h, fd, error)) {
        return false;
    }
    // A non-empty file that cannot hold a header and one whole block is damaged from its first
    // byte.
    if (layout.ragged && layout.blocks == 0) {
        error = DamagedAt(h, 0);
        return false;
    }
    return true;
}

bool CryptFileSystem::OpenBlock(Handle& h, int fd, const CipherLayout& layout, std::uint64_t index,
                                std::uint8_t* plain, std::string& error)
{
    const std::size_t sealed = kBlockOverhead + BlockLength(layout.plainSize, index);
    std::vector<std::uint8_t> bytes(sealed);
    if (!ReadCipher(h, fd, BlockOffset(index), bytes.data(), sealed, error)) {
        return false;
    }
    if (!cipher_.Open(h.header, index, index + 1 == layout.blocks, bytes.data(), sealed, plain)) {
        error = DamagedAt(h, index * kBlockSize);
        return false;
    }
    return true;
}

bool CryptFileSystem::Size(int fd, std::uint64_t& size, std::string& error)
{
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.Size(fd, size, error);
    }
    // A held file reports its size from memory, without touching the disk.
    if (h->held) {
        size = h->plainSize;
        return true;
    }
    CipherLayout layout;
    if (!Layout(*h, fd, layout, error)) {
        return false;
    }
    size = layout.plainSize;
    return true;
}

bool CryptFileSystem::ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n,
                             std::size_t& got, std::string& error)
{
    got = 0;
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.ReadAt(fd, offset, buffer, n, got, error);
    }
    CipherLayout layout;
    // The held block is written first so the disk holds everything about to be read.
    if (!FlushHeld(*h, fd, error) || !Layout(*h, fd, layout, error)) {
        return false;
    }
    if (n == 0 || offset >= layout.plainSize) {
        return true;
    }
    // Example: offset 4000, n 10000 and plainSize 9000 give end 9000, first block 0 and last block
    // 2.
    const std::uint64_t end = std::min<std::uint64_t>(offset + n, layout.plainSize);
    const std::uint64_t first = offset / kBlockSize;
    const std::uint64_t last = (end - 1) / kBlockSize;
    std::vector<std::uint8_t> sealed;
    // Each group of up to 256 blocks is one inner read, and the `sealed` buffer is reused across
    // groups.
    for (std::uint64_t group = first; group <= last; group += kReadGroup) {
        const std::uint64_t groupLast = std::min(last, group + kReadGroup - 1);
        const std::uint64_t from = BlockOffset(group);
        // The read ends right after the last wanted block's actual sealed length, so a short final
        // block is read as it is.
        const std::uint64_t to =
            BlockOffset(groupLast) + kBlockOverhead + BlockLength(layout.plainSize, groupLast);
        sealed.resize(static_cast<std::size_t>(to - from));
        if (!ReadCipher(*h, fd, from, sealed.data(), sealed.size(), error)) {
            // The whole buffer is zeroed so no partly read plaintext is left in it.
            std::memset(buffer, 0, n);
            return false;
        }
        const BlockRun run{h->header,
                           layout,
                           sealed.data(),
                           group,
                           offset,
                           end,
                           static_cast<std::uint8_t*>(buffer)};
        std::uint64_t bad = kNoBlock;
        const std::uint64_t count = groupLast - group + 1;
        if (count >= kParallelBlocks && UseHelperThread()) {
            // The engine runs on one thread; a second core opens half of a long read.
            const std::uint64_t middle = group + count / 2;
            auto other = std::async(std::launch::async,
                                    [&] { return OpenBlocks(cipher_, run, middle, groupLast); });
            bad = OpenBlocks(cipher_, run, group, middle - 1);
            // The lower of the two failing blocks is the one reported.
            bad = std::min(bad, other.get());
        } else {
            bad = OpenBlocks(cipher_, run, group, groupLast);
        }
        if (bad != kNoBlock) {
            std::memset(buffer, 0, n);
            error = DamagedAt(*h, bad * kBlockSize);
            return false;
        }
    }
    // The count returned stops at end of file, not at `n`.
    got = static_cast<std::size_t>(end - offset);
    return true;
}

// ---- Names -------------------------------------------------------------------------------

bool CryptFileSystem::Rename(const std::string& from, const std::string& to, std::string& error)
{
    // Both files are made whole first: the one replaced must be as it was should the rename not
    // happen, and no journal may outlive its file to be replayed onto another.
    if ((scope_.Encrypts(to) && !Settle(to, error)) ||
        (scope_.Encrypts(from) && !Settle(from, error))) {
        return false;
    }
    // The target is settled before the source, and neither name changes unless both are whole.
    return inner_.Rename(from, to, error);
}

bool CryptFileSystem::Remove(const std::string& path, std::string& error)
{
    if (scope_.Encrypts(path) && !Settle(path, error)) {
        return false;
    }
    return inner_.Remove(path, error);
}

bool CryptFileSystem::Link(const std::string& from, const std::string& to, std::string& error)
{
    if (scope_.Encrypts(from) && !Settle(from, error)) {
        return false;
    }
    return inner_.Link(from, to, error);
}

bool CryptFileSystem::MakeDirectory(const std::string& path, std::string& error)
{
    // Directory and metadata calls go straight to `inner_`, because they never touch file
    // contents.
    return inner_.MakeDirectory(path, error);
}

bool CryptFileSystem::SyncDirectory(const std::string& dir, std::string& error)
{
    return inner_.SyncDirectory(dir, error);
}

bool CryptFileSystem::Exists(const std::string& path)
{
    return inner_.Exists(path);
}

bool CryptFileSystem::Mode(const std::string& path, std::uint32_t& mode)
{
    return inner_.Mode(path, mode);
}

bool CryptFileSystem::SetMode(int fd, std::uint32_t mode, std::string& error)
{
    // The mode is set on the inner descriptor, which is the same number the handle is keyed by.
    return inner_.SetMode(fd, mode, error);
}

bool CryptFileSystem::List(const std::string& dir, std::vector<std::string>& names,
                           std::string& error)
{
    if (!inner_.List(dir, names, error)) {
        return false;
    }
    // Names the scope marks as belonging to this layer are left out of listings.
    std::erase_if(names, [&](const std::string& name) { return scope_.IsLayerName(dir, name); });
    return true;
}

} // namespace quilla::cryptfs
