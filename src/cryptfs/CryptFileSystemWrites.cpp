// The writing half of the encrypting layer: changes through the journal, and appends to new
// files through the block held in memory.

#include "cryptfs/CryptFileHandle.h"
#include "cryptfs/CryptFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quilla::cryptfs {

// ---- Writing -----------------------------------------------------------------------------

bool CryptFileSystem::WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                              std::string& error)
{
    // Descriptors with no handle here are not encrypted files and go straight to the inner file
    // system.
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.WriteAt(fd, offset, buffer, n, error);
    }
    // A handle opened without write access refuses every write with EBADF.
    if (!h->writable) {
        error = std::strerror(EBADF);
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(buffer);
    // Only an append exactly at the end of a file made by CreateUnique stays in the held block.
    // Any other write first seals that block to disk.
    if (h->held && offset == h->plainSize) {
        return AppendHeld(*h, fd, data, n, error);
    }
    if (!FlushHeld(*h, fd, error)) {
        return false;
    }
    // Holding ends for good, so every later write to this handle, appends included, goes through
    // Change and its journal.
    h->held = false;
    CipherLayout layout;
    if (!Layout(*h, fd, layout, error)) {
        return false;
    }
    // A gap before the write reads as zeros. A wide one is filled first, in steps of its own;
    // a narrow one is sealed with the write, in one step.
    if (n > 0 && offset > layout.plainSize + kMaxRecordPayload / 2 &&
        !Change(*h, fd, offset, layout.plainSize, nullptr, 0, error)) {
        return false;
    }
    // A zero-length write succeeds without touching the file and never extends it, even past the
    // end. Otherwise the new size is the larger of the current size and offset + n.
    return n == 0 || Change(*h, fd, std::max<std::uint64_t>(layout.plainSize, offset + n), offset,
                            data, n, error);
}

bool CryptFileSystem::Truncate(int fd, std::uint64_t size, std::string& error)
{
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.Truncate(fd, size, error);
    }
    if (!h->writable) {
        error = std::strerror(EBADF);
        return false;
    }
    if (!FlushHeld(*h, fd, error)) {
        return false;
    }
    h->held = false;
    // Growing fills with zeros and shrinking drops bytes. Both are a size-only Change, so a large
    // growth still goes in journal steps.
    return Change(*h, fd, size, 0, nullptr, 0, error);
}

bool CryptFileSystem::Sync(int fd, std::string& error)
{
    Handle* h = Find(fd);
    if (h == nullptr) {
        return inner_.Sync(fd, error);
    }
    // The held block is sealed to disk before the inner sync. The journal is emptied only after
    // both succeed.
    if (!FlushHeld(*h, fd, error) || !inner_.Sync(fd, error)) {
        return false;
    }
    // The file is on disk: a journal that cannot be emptied only replays what it holds already.
    std::string ignored;
    // Files made by CreateUnique have no journal, so there is nothing to clear.
    if (h->journal != nullptr) {
        h->journal->Clear(ignored);
    }
    return true;
}

// Each full block that more data follows is sealed as not-last and written with the others in one
// inner write. The trailing block stays unsealed in memory for FlushHeld to seal as the last
// block.
bool CryptFileSystem::AppendHeld(Handle& h, int fd, const std::uint8_t* data, std::size_t n,
                                 std::string& error)
{
    if (n == 0) {
        return true;
    }
    std::vector<std::uint8_t> out;
    std::uint64_t outOffset = BlockOffset(h.heldIndex);
    if (!h.hasHeader) {
        h.header = FileHeader::Fresh();
        out.assign(h.header.bytes.begin(), h.header.bytes.end());
        outOffset = 0;
    }
    std::uint64_t index = h.heldIndex;
    // The block is worked on as a copy. hasHeader, heldIndex, heldBlock and plainSize change only
    // after the inner write succeeds, so a failed write leaves them as they were.
    std::vector<std::uint8_t> block = h.heldBlock;
    std::size_t done = 0;
    while (done < n) {
        // Example: if the held block lacks 10 bytes and 30 arrive, the first pass fills it with
        // 10. The next pass seals it, moves to the next index and starts a new block with 20. A
        // block left exactly full stays held, since it may still be the last.
        if (block.size() == kBlockSize) {
            // More follows, so the full block is not the last one: it can be sealed for good.
            const std::size_t at = out.size();
            out.resize(at + kSealedBlockSize);
            cipher_.Seal(h.header, index, false, block.data(), block.size(), out.data() + at);
            ++index;
            block.clear();
        }
        const std::size_t take = std::min(n - done, kBlockSize - block.size());
        block.insert(block.end(), data + done, data + done + take);
        done += take;
    }
    // With a header already written and no block filled, nothing reaches the disk. The bytes live
    // only in memory until FlushHeld.
    if (!out.empty() && !inner_.WriteAt(fd, outOffset, out.data(), out.size(), error)) {
        return false;
    }
    h.hasHeader = true;
    h.heldIndex = index;
    h.heldBlock = std::move(block);
    h.plainSize += n;
    h.heldDirty = true;
    return true;
}

bool CryptFileSystem::FlushHeld(Handle& h, int fd, std::string& error)
{
    // Files not held, and held blocks unchanged since the last flush, need no write.
    if (!h.held || !h.heldDirty) {
        return true;
    }
    // The held block is resealed in place at its own index with the last-block mark, plaintext
    // length plus kBlockOverhead. It stays held so later appends can extend it and seal it again.
    std::vector<std::uint8_t> sealed(h.heldBlock.size() + kBlockOverhead);
    cipher_.Seal(h.header, h.heldIndex, true, h.heldBlock.data(), h.heldBlock.size(),
                 sealed.data());
    if (!inner_.WriteAt(fd, BlockOffset(h.heldIndex), sealed.data(), sealed.size(), error)) {
        return false;
    }
    h.heldDirty = false;
    return true;
}

bool CryptFileSystem::Change(Handle& h, int fd, std::uint64_t newSize, std::uint64_t offset,
                             const std::uint8_t* data, std::size_t n, std::string& error)
{
    // Large changes go in steps, so that no journal record grows beyond a few megabytes.
    constexpr std::uint64_t kStep = kMaxRecordPayload / 2;
    CipherLayout layout;
    if (!Layout(h, fd, layout, error)) {
        return false;
    }
    // Size-only changes grow by kStep per step and then take the final step to newSize. A shrink
    // needs only that one final step. Example: growing from 0 to 2.5 kStep takes steps to kStep, 2
    // kStep and 2.5 kStep.
    std::uint64_t size = layout.plainSize;
    while (n == 0 && newSize > size + kStep) {
        size += kStep;
        if (!ChangeOnce(h, fd, size, 0, nullptr, 0, error)) {
            return false;
        }
    }
    if (n == 0) {
        return ChangeOnce(h, fd, newSize, 0, nullptr, 0, error);
    }
    for (std::size_t done = 0; done < n;) {
        // Data goes in chunks of at most kStep. Steps before the last set the size to the larger
        // of the running size and the chunk's end; the last chunk sets newSize.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, n - done));
        const std::uint64_t at = offset + done;
        size = std::max(size, at + take);
        if (!ChangeOnce(h, fd, done + take == n ? newSize : size, at, data + done, take, error)) {
            return false;
        }
        done += take;
    }
    return true;
}

bool CryptFileSystem::ChangeOnce(Handle& h, int fd, std::uint64_t newSize, std::uint64_t offset,
                                 const std::uint8_t* data, std::size_t n, std::string& error)
{
    CipherLayout old;
    // The layout is read afresh on each step, since the step before changed the file.
    if (!Layout(h, fd, old, error)) {
        return false;
    }
    const std::uint64_t oldSize = old.plainSize;
    // A ragged layout is resealed at its last block even when size and data are unchanged.
    if (newSize == oldSize && n == 0 && !old.ragged) {
        return true;
    }
    const bool newHeader = !h.hasHeader;
    if (newHeader && newSize == 0) {
        return true; // an empty file stays empty, without a header
    }

    // The blocks to seal anew: those written, and those whose length or last-block mark changes.
    std::uint64_t first = UINT64_MAX;
    std::uint64_t last = 0;
    const auto cover = [&](std::uint64_t a, std::uint64_t b) {
        first = std::min(first, a);
        last = std::max(last, b);
    };
    if (n > 0) {
        cover(offset / kBlockSize, (offset + n - 1) / kBlockSize);
    }
    const std::uint64_t newLast = LastBlock(newSize);
    // On growth, the blocks from the old last block to the new last one are sealed: the old last
    // block loses its mark and the blocks between read as zeros. On a shrink only the new last
    // block is resealed, and the blocks past it fall to WriteImage's truncation.
    if (newSize > oldSize || old.blocks == 0) {
        cover(old.blocks == 0 ? 0 : LastBlock(oldSize), newLast);
    } else if (newSize < oldSize || old.ragged) {
        cover(newLast, newLast);
    }

    const FileHeader header = newHeader ? FileHeader::Fresh() : h.header;
    // With a new header, the image starts at 0 with the header in front. Otherwise it starts at
    // the cipher offset of the first block sealed anew.
    const std::uint64_t imageStart = newHeader ? 0 : BlockOffset(first);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(
        BlockOffset(last) + kBlockOverhead + BlockLength(newSize, last) - imageStart));
    if (newHeader) {
        std::copy(header.bytes.begin(), header.bytes.end(), image.begin());
    }
    std::vector<std::uint8_t> plain(kBlockSize);
    for (std::uint64_t i = first; i <= last; ++i) {
        const std::uint64_t start = i * kBlockSize;
        const std::size_t newLength = BlockLength(newSize, i);
        const std::size_t oldLength = i < old.blocks ? BlockLength(oldSize, i) : 0;
        // keep is the old plaintext that survives in this block. Bytes past it stay zero from the
        // fill, so bytes cut off earlier and then grown back read as zeros.
        const std::size_t keep = std::min(oldLength, newLength);
        std::fill(plain.begin(), plain.end(), std::uint8_t{0});
        // The written bytes of this block, relative to its start.
        std::size_t writeFrom = 0;
        std::size_t writeTo = 0;
        if (n > 0 && offset < start + newLength && offset + n > start) {
            writeFrom = static_cast<std::size_t>(std::max(offset, start) - start);
            writeTo = static_cast<std::size_t>(std::min(offset + n, start + newLength) - start);
        }
        // A block written whole from its start is sealed without being read, so a block that fails
        // to open can be replaced by writing it whole. Any other read of a failing block aborts
        // the change with OpenBlock's error.
        if (keep > 0 && !(writeFrom == 0 && writeTo >= keep)) {
            if (!OpenBlock(h, fd, old, i, plain.data(), error)) {
                return false;
            }
            std::fill(plain.begin() + static_cast<std::ptrdiff_t>(keep), plain.end(),
                      std::uint8_t{0});
        }
        if (writeTo > writeFrom) {
            std::copy_n(data + (start + writeFrom - offset), writeTo - writeFrom,
                        plain.data() + writeFrom);
        }
        cipher_.Seal(header, i, i == newLast, plain.data(), newLength,
                     image.data() + (BlockOffset(i) - imageStart));
    }

    if (!WriteImage(h, fd, imageStart, image, CipherSizeFor(newSize), error)) {
        return false;
    }
    if (newHeader) {
        h.header = header;
        h.hasHeader = true;
    }
    return true;
}

bool CryptFileSystem::WriteImage(Handle& h, int fd, std::uint64_t imageOffset,
                                 const std::vector<std::uint8_t>& image,
                                 std::uint64_t newCipherSize, std::string& error)
{
    std::uint64_t oldCipherSize = 0;
    if (!inner_.Size(fd, oldCipherSize, error)) {
        return false;
    }
    // The record is appended before the file is touched, so a kill part-way lets the next opening
    // finish the write. When the image starts at 0 it carries the new header, and the file id is
    // taken from it because h.header is not set yet.
    if (h.journal != nullptr) {
        JournalRecord record;
        const std::uint8_t* id = imageOffset == 0 ? image.data() + 8 : h.header.Id();
        std::copy_n(id, kFileIdSize, record.fileId.begin());
        record.cipherSize = newCipherSize;
        record.extents.push_back({imageOffset, image});
        if (!h.journal->Append(record, error)) {
            return false;
        }
    }
    // The bytes about to be overwritten, to put back if the write fails half-way.
    std::vector<std::uint8_t> before;
    if (oldCipherSize > imageOffset) {
        before.resize(static_cast<std::size_t>(
            std::min<std::uint64_t>(oldCipherSize - imageOffset, image.size())));
        std::size_t got = 0;
        if (!inner_.ReadAt(fd, imageOffset, before.data(), before.size(), got, error)) {
            // The record is dropped because the file has not been touched yet.
            std::string ignored;
            if (h.journal != nullptr) {
                h.journal->DropLast(ignored);
            }
            return false;
        }
        before.resize(got);
    }
    // Example: old cipher size 1000, an image of 200 bytes at 600 and a new cipher size of 800
    // give 1000 after the write, so a truncate to 800 follows.
    const std::uint64_t sizeAfterWrite =
        std::max<std::uint64_t>(oldCipherSize, imageOffset + image.size());
    if (inner_.WriteAt(fd, imageOffset, image.data(), image.size(), error) &&
        (sizeAfterWrite == newCipherSize || inner_.Truncate(fd, newCipherSize, error))) {
        return true;
    }
    std::string ignored;
    // The old bytes and old size are put back. If that fails too, the record stays, and the next
    // opening finishes the write.
    const bool undone = inner_.WriteAt(fd, imageOffset, before.data(), before.size(), ignored) &&
                        inner_.Truncate(fd, oldCipherSize, ignored);
    if (undone && h.journal != nullptr) {
        // Left in the journal, the failed write would be finished by the next opening.
        h.journal->DropLast(ignored);
    }
    return false;
}

} // namespace quilla::cryptfs
