#pragma once

// The layout of an encrypted diary file. A file with no plaintext is empty on disk. Any other
// file is a header followed by sealed blocks:
//
//   header  24 bytes: "QLCF", format version (uint16, 1), log2 of the block size (uint8, 12),
//                     0 (uint8), the file's random ID (16 bytes)
//   block   nonce (24 bytes) | XChaCha20-Poly1305 ciphertext of up to 4096 plaintext bytes |
//           tag (16 bytes)
//
// Every block but the last holds exactly 4096 plaintext bytes, so the plaintext length follows
// from the file's length. Each block is sealed under a fresh random nonce with the header, the
// block's number and whether it is the last block as associated data: a block moved to another
// place or file, an old copy of a block, a changed header and a file cut at a block boundary all
// fail to open. A file emptied by truncation keeps its header and holds one empty last block.
// Numbers are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quilla::cryptfs {

inline constexpr std::size_t kBlockSize = 4096;
inline constexpr std::size_t kNonceSize = 24;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kBlockOverhead = kNonceSize + kTagSize;
inline constexpr std::size_t kSealedBlockSize = kBlockSize + kBlockOverhead;
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kFileIdSize = 16;
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::array<std::uint8_t, 4> kFileMagic = {'Q', 'L', 'C', 'F'};

struct FileHeader
{
    std::array<std::uint8_t, kHeaderSize> bytes{};

    // A header with a new random file ID.
    static FileHeader Fresh();
    enum class Check { Valid, NotEncrypted, TooNew, Damaged };
    static Check Inspect(const std::uint8_t* bytes, std::size_t n);
    const std::uint8_t* Id() const { return bytes.data() + 8; }
    bool operator==(const FileHeader&) const = default;
};

// What the length of an encrypted file says about its plaintext.
struct CipherLayout
{
    std::uint64_t plainSize = 0;
    std::uint64_t blocks = 0; // 0 for an empty file without header
    // The length fits no layout (cut inside a block): the blocks counted are the whole ones, and
    // the last of them will not open as a last block.
    bool ragged = false;

    static CipherLayout Of(std::uint64_t cipherSize);
};

// The encrypted length of `plainSize` bytes; a header is always counted, so 0 bytes give the
// header and one empty block.
std::uint64_t CipherSizeFor(std::uint64_t plainSize);
std::uint64_t BlockOffset(std::uint64_t index);
// Plaintext bytes in block `index` of a file of `plainSize` bytes (0 beyond its end).
std::size_t BlockLength(std::uint64_t plainSize, std::uint64_t index);
std::uint64_t LastBlock(std::uint64_t plainSize);

} // namespace quilla::cryptfs
