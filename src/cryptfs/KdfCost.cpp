/*
 * Sets the Argon2id cost presets, checks that a cost read from a key file lies between libsodium's
 * minimum and fixed upper bounds, and derives wrap keys with crypto_pwhash.
 */
#include "cryptfs/KdfCost.h"

#include <sodium.h>

namespace quilla::cryptfs {

namespace {

static_assert(kSaltSize == crypto_pwhash_SALTBYTES);
constexpr std::uint32_t kMaxOps = 32;
// 1 << 30 is 1 GiB, the most memory a key file may ask for; Default's 64 << 20 is 64 MiB.
constexpr std::uint64_t kMaxMemory = std::uint64_t{1} << 30;

} // namespace

KdfCost KdfCost::Default()
{
    return {3, std::uint64_t{64} << 20};
}

KdfCost KdfCost::Fastest()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool KdfCost::Acceptable() const
{
    return opslimit >= crypto_pwhash_OPSLIMIT_MIN && opslimit <= kMaxOps &&
           memlimit >= crypto_pwhash_MEMLIMIT_MIN && memlimit <= kMaxMemory;
}

bool DeriveWrapKey(const std::uint8_t* secret, std::size_t n, const std::uint8_t* salt,
                   const KdfCost& cost, SecretBytes& key)
{
    // Returns false before hashing when the key buffer has the wrong size or the cost is out of
    // bounds, the same result as an out-of-memory failure.
    if (!SodiumReady() || key.size() != kWrapKeySize || !cost.Acceptable()) {
        return false;
    }
    return crypto_pwhash(key.data(), key.size(), reinterpret_cast<const char*>(secret), n, salt,
                         cost.opslimit, static_cast<std::size_t>(cost.memlimit),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

} // namespace quilla::cryptfs
