#pragma once

// The cost of turning a password (or the reset answers) into a key with Argon2id. Each wrapping
// of the master key records the cost it was made with, so that a later change of the default
// leaves existing key files readable.

#include "cryptfs/SecretBytes.h"

#include <cstddef>
#include <cstdint>

namespace quilla::cryptfs {

inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kWrapKeySize = 32;

struct KdfCost
{
    std::uint32_t opslimit = 0;
    std::uint64_t memlimit = 0; // bytes

    // Three passes over 64 MiB: above libsodium's interactive limits (two passes over 64 MiB);
    // measured 0.13 s on our two-core machines when idle and 0.3 s with both cores busy, within
    // the 0.5 s an opening may take (bench_cryptfs prints the figure).
    static KdfCost Default();
    // libsodium's minimum, for tests that open many diaries; never for a user's diary.
    static KdfCost Fastest();
    // Whether a key file may ask for this cost: bounded, so that a damaged file cannot make
    // the program allocate gigabytes or spin for minutes.
    bool Acceptable() const;
    bool operator==(const KdfCost&) const = default;
};

// Derives kWrapKeySize bytes from `secret` into `key`; false when libsodium cannot (out of
// memory).
bool DeriveWrapKey(const std::uint8_t* secret, std::size_t n, const std::uint8_t* salt,
                   const KdfCost& cost, SecretBytes& key);

} // namespace quilla::cryptfs
