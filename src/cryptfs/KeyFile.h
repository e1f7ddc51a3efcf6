#pragma once

// The key file of an encrypted diary: the random master key, wrapped (sealed with
// XChaCha20-Poly1305) under a key derived by Argon2id from the password, and optionally a second
// time under a key derived from the normalised reset answers. Changing the password rewraps the
// master key only; the diary's files stay as they are.
//
// Layout (numbers little-endian):
//   0   4  "QLKF"
//   4   2  format version (1)
//   6   2  slot count (1 or 2)
//   8      slots
//   end-32 BLAKE2b-256 of every byte before it (tells a damaged file from a wrong password)
// Slot:
//   0   1  kind: 1 password, 2 reset answers
//   1   1  key derivation: 1 Argon2id v1.3
//   2   2  length Q of the question texts
//   4   4  Argon2id operations
//   8   8  Argon2id memory in bytes
//   16 16  salt
//   32 24  nonce
//   56 48  master key sealed (32 bytes and a 16-byte tag); associated data: the file's first 6
//          bytes, then the slot's bytes 0-55 and its question texts
//   104 Q  question texts (reset answers only): per question a length byte and UTF-8 bytes

#include "cryptfs/KdfCost.h"
#include "cryptfs/SecretBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quilla::cryptfs {

enum class SlotKind : std::uint8_t { Password = 1, ResetAnswers = 2 };

struct KeySlot
{
    SlotKind kind = SlotKind::Password;
    KdfCost cost;
    std::array<std::uint8_t, kSaltSize> salt{};
    std::array<std::uint8_t, 24> nonce{};
    std::array<std::uint8_t, 48> sealedKey{};
    std::vector<std::string> questions;
};

struct KeyFile
{
    static constexpr std::size_t kMaxSize = 4096;
    static constexpr std::size_t kMaxQuestions = 3;
    static constexpr std::size_t kMaxQuestionBytes = 255;

    std::vector<KeySlot> slots;

    enum class Parse { Valid, Damaged, TooNew };
    static Parse Read(const std::uint8_t* bytes, std::size_t n, KeyFile& out);
    std::vector<std::uint8_t> Serialize() const;

    const KeySlot* Find(SlotKind kind) const;
    void Put(KeySlot slot);
    void Drop(SlotKind kind);
};

// Seals `masterKey` into a new slot under `secret`, with a fresh salt and nonce.
bool WrapMasterKey(const SecretBytes& masterKey, const std::uint8_t* secret, std::size_t n,
                   SlotKind kind, const KdfCost& cost, std::vector<std::string> questions,
                   KeySlot& out);
// Opens the slot with `secret` into `masterKey`.
enum class Unwrap { Opened, WrongSecret, NoMemory };
Unwrap UnwrapMasterKey(const KeySlot& slot, const std::uint8_t* secret, std::size_t n,
                       SecretBytes& masterKey);

} // namespace quilla::cryptfs
