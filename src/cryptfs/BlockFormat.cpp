/*
 * Builds and checks the 24-byte file header and converts between plaintext sizes, encrypted file
 * lengths and block positions. Lengths read from disk go through CipherLayout::Of to find the
 * plaintext size and block count. Writers size and place blocks with CipherSizeFor, BlockOffset,
 * BlockLength and LastBlock.
 */
#include "cryptfs/BlockFormat.h"

#include <algorithm>
#include <sodium.h>

namespace quilla::cryptfs {

namespace {

// Byte 6 of the header stores 12, and the assertion ties it to kBlockSize.
constexpr std::uint8_t kBlockSizeLog2 = 12;
static_assert(std::size_t{1} << kBlockSizeLog2 == kBlockSize);
static_assert(kNonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);

} // namespace

FileHeader FileHeader::Fresh()
{
    FileHeader h;
    std::copy(kFileMagic.begin(), kFileMagic.end(), h.bytes.begin());
    // The version is stored little-endian in bytes 4 and 5.
    h.bytes[4] = static_cast<std::uint8_t>(kFormatVersion & 0xff);
    h.bytes[5] = static_cast<std::uint8_t>(kFormatVersion >> 8);
    h.bytes[6] = kBlockSizeLog2;
    h.bytes[7] = 0;
    randombytes_buf(h.bytes.data() + 8, kFileIdSize);
    return h;
}

FileHeader::Check FileHeader::Inspect(const std::uint8_t* bytes, std::size_t n)
{
    // The magic is checked first, so a foreign file is reported as not encrypted rather than
    // damaged, even when it is shorter than a header.
    if (n < kFileMagic.size() || !std::equal(kFileMagic.begin(), kFileMagic.end(), bytes)) {
        return Check::NotEncrypted;
    }
    if (n < kHeaderSize) {
        return Check::Damaged;
    }
    const unsigned version = bytes[4] | (bytes[5] << 8);
    // A higher version is reported as TooNew before the exact checks, so a later format is not
    // called damaged.
    if (version > kFormatVersion) {
        return Check::TooNew;
    }
    if (version != kFormatVersion || bytes[6] != kBlockSizeLog2 || bytes[7] != 0) {
        return Check::Damaged;
    }
    return Check::Valid;
}

CipherLayout CipherLayout::Of(std::uint64_t cipherSize)
{
    CipherLayout layout;
    if (cipherSize == 0) {
        return layout;
    }
    // A non-empty file needs at least 64 bytes, a header plus one empty block; anything shorter
    // has no block at all.
    if (cipherSize < kHeaderSize + kBlockOverhead) {
        layout.ragged = true;
        return layout;
    }
    const std::uint64_t body = cipherSize - kHeaderSize;
    const std::uint64_t whole = body / kSealedBlockSize;
    const std::uint64_t rest = body % kSealedBlockSize;
    if (rest == 0) {
        layout.blocks = whole;
        layout.plainSize = whole * kBlockSize;
    } else if (rest > kBlockOverhead || (rest == kBlockOverhead && whole == 0)) {
        layout.blocks = whole + 1;
        layout.plainSize = whole * kBlockSize + (rest - kBlockOverhead);
    } else {
        layout.blocks = whole;
        layout.plainSize = whole * kBlockSize;
        layout.ragged = true;
    }
    return layout;
}

std::uint64_t CipherSizeFor(std::uint64_t plainSize)
{
    // Example: 0 bytes give 24 + 40 = 64; 5000 bytes need 2 blocks, giving 24 + 5000 + 80 = 5104.
    const std::uint64_t blocks = plainSize == 0 ? 1 : (plainSize + kBlockSize - 1) / kBlockSize;
    return kHeaderSize + plainSize + blocks * kBlockOverhead;
}

std::uint64_t BlockOffset(std::uint64_t index)
{
    return kHeaderSize + index * kSealedBlockSize;
}

std::size_t BlockLength(std::uint64_t plainSize, std::uint64_t index)
{
    const std::uint64_t start = index * kBlockSize;
    if (start >= plainSize) {
        return 0;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, plainSize - start));
}

std::uint64_t LastBlock(std::uint64_t plainSize)
{
    // Examples: LastBlock(4096) is 0, LastBlock(4097) is 1, and 0 bytes map to block 0, the empty
    // block.
    return plainSize == 0 ? 0 : (plainSize - 1) / kBlockSize;
}

} // namespace quilla::cryptfs
