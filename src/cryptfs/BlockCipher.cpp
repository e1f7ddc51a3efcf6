/*
 * Derives a content key from the diary's master key with libsodium's key derivation, then seals
 * and opens file blocks with XChaCha20-Poly1305. Each block's associated data binds it to its file
 * header, its block number and its last-block flag. A block opens only when Open is given the same
 * header, index and flag that Seal used.
 */
#include "cryptfs/BlockCipher.h"

#include <array>
#include <sodium.h>

namespace quilla::cryptfs {

namespace {

static_assert(kMasterKeySize == crypto_kdf_KEYBYTES);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
constexpr std::uint64_t kContentKeyId = 1;
constexpr char kContentKeyContext[crypto_kdf_CONTEXTBYTES + 1] = "QLblocks";

using AssociatedData = std::array<std::uint8_t, kHeaderSize + 8 + 1>;

// The associated data is 33 bytes: the 24 header bytes, the index as 8 little-endian bytes, then 1
// for the last block or 0. For example, index 2 gives 02 00 00 00 00 00 00 00 after the header.
AssociatedData MakeAssociatedData(const FileHeader& header, std::uint64_t index, bool last)
{
    AssociatedData ad{};
    std::copy(header.bytes.begin(), header.bytes.end(), ad.begin());
    for (int i = 0; i < 8; ++i) {
        ad[kHeaderSize + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index >> (8 * i));
    }
    ad[kHeaderSize + 8] = last ? 1 : 0;
    return ad;
}

} // namespace

BlockCipher::BlockCipher(const SecretBytes& masterKey)
    : key_(crypto_aead_xchacha20poly1305_ietf_KEYBYTES)
{
    // The subkey comes from ID 1 under the fixed context. Changing either one derives another key,
    // and files sealed before would no longer open.
    crypto_kdf_derive_from_key(key_.data(), key_.size(), kContentKeyId, kContentKeyContext,
                               masterKey.data());
}

void BlockCipher::Seal(const FileHeader& header, std::uint64_t index, bool last,
                       const std::uint8_t* plain, std::size_t n, std::uint8_t* out) const
{
    const AssociatedData ad = MakeAssociatedData(header, index, last);
    // The nonce fills the first kNonceSize bytes of `out` and is passed as the nonce, so it
    // travels with the block; ciphertext and tag follow it.
    randombytes_buf(out, kNonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceSize, &written, plain, n, ad.data(),
                                               ad.size(), nullptr, out, key_.data());
}

bool BlockCipher::Open(const FileHeader& header, std::uint64_t index, bool last,
                       const std::uint8_t* sealed, std::size_t sealedSize, std::uint8_t* out) const
{
    // Anything shorter than nonce plus tag cannot be a sealed block. Rejecting it first also keeps
    // `sealedSize - kNonceSize` from wrapping.
    if (sealedSize < kBlockOverhead) {
        return false;
    }
    const AssociatedData ad = MakeAssociatedData(header, index, last);
    unsigned long long read = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(out, &read, nullptr, sealed + kNonceSize,
                                                      sealedSize - kNonceSize, ad.data(), ad.size(),
                                                      sealed, key_.data()) == 0;
}

} // namespace quilla::cryptfs
