#pragma once

// Seals and opens the blocks of encrypted diary files with a content key derived from the
// diary's master key. The key lives in guarded memory for as long as the object does.

#include "cryptfs/BlockFormat.h"
#include "cryptfs/SecretBytes.h"

#include <cstddef>
#include <cstdint>

namespace quilla::cryptfs {

inline constexpr std::size_t kMasterKeySize = 32;

class BlockCipher
{
public:
    // `masterKey` holds kMasterKeySize bytes; the content key is derived from it, never the
    // master key itself used on data.
    explicit BlockCipher(const SecretBytes& masterKey);

    // Writes `n` + kBlockOverhead bytes to `out`: a fresh nonce, the ciphertext and the tag.
    void Seal(const FileHeader& header, std::uint64_t index, bool last, const std::uint8_t* plain,
              std::size_t n, std::uint8_t* out) const;
    // Opens a sealed block of `sealedSize` bytes into `out` (sealedSize - kBlockOverhead
    // bytes); false when it was not sealed by this key as this block of this file.
    bool Open(const FileHeader& header, std::uint64_t index, bool last, const std::uint8_t* sealed,
              std::size_t sealedSize, std::uint8_t* out) const;

private:
    SecretBytes key_;
};

} // namespace quilla::cryptfs
