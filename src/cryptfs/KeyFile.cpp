/*
 * Reads and writes the key file: a head of magic, version and slot count, then one or two slots,
 * then a BLAKE2b checksum over everything before it. Each slot holds the master key sealed with
 * XChaCha20-Poly1305 under a key derived from the password or the reset answers. WrapMasterKey and
 * UnwrapMasterKey seal and open a slot, binding the file head, the slot's cost, salt, nonce and
 * questions as associated data. Read checks the structure, and the sealing catches any change to
 * those bound fields.
 */
#include "cryptfs/KeyFile.h"

#include "cryptfs/BlockCipher.h"

#include <algorithm>
#include <sodium.h>

namespace quilla::cryptfs {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'L', 'K', 'F'};
constexpr std::uint16_t kVersion = 1;
constexpr std::uint8_t kArgon2id13 = 1;
// Magic 4 + version 2 + slot count 2 = 8 bytes.
constexpr std::size_t kFileHead = 8;
// Slot layout: kind 1, algorithm 1, question length 2, opslimit 4 and memlimit 8 fill 16 bytes;
// salt 16 at offset 16, nonce 24 at 32, sealed key 48 at 56, ending at 104; the questions follow.
constexpr std::size_t kSlotHead = 104;
constexpr std::size_t kSealedAt = 56;
constexpr std::size_t kChecksumSize = crypto_generichash_BYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(kMasterKeySize + crypto_aead_xchacha20poly1305_ietf_ABYTES == 48);

// Appends the low `bytes` bytes of value, least significant first: 0x0102 with bytes 2 gives 02
// 01.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t GetLe(const std::uint8_t* in, int bytes)
{
    std::uint64_t value = 0;
    // Works from the last byte down, so the first byte ends up least significant, undoing PutLe.
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

std::vector<std::uint8_t> QuestionBytes(const std::vector<std::string>& questions)
{
    std::vector<std::uint8_t> out;
    for (const std::string& q : questions) {
        // Each question is written as one length byte followed by its bytes.
        out.push_back(static_cast<std::uint8_t>(q.size()));
        out.insert(out.end(), q.begin(), q.end());
    }
    return out;
}

// The slot's bytes before its sealed key.
std::vector<std::uint8_t> SlotHead(const KeySlot& slot, std::size_t questionBytes)
{
    std::vector<std::uint8_t> out;
    PutLe(out, static_cast<std::uint8_t>(slot.kind), 1);
    PutLe(out, kArgon2id13, 1);
    PutLe(out, questionBytes, 2);
    PutLe(out, slot.cost.opslimit, 4);
    PutLe(out, slot.cost.memlimit, 8);
    out.insert(out.end(), slot.salt.begin(), slot.salt.end());
    out.insert(out.end(), slot.nonce.begin(), slot.nonce.end());
    return out;
}

std::vector<std::uint8_t> AssociatedData(const KeySlot& slot)
{
    // The associated data is the file head without its count, then the slot head and the
    // questions, so changing any of these, the version included, makes the sealed key fail to
    // open.
    const std::vector<std::uint8_t> questions = QuestionBytes(slot.questions);
    std::vector<std::uint8_t> ad(kMagic.begin(), kMagic.end());
    PutLe(ad, kVersion, 2);
    const std::vector<std::uint8_t> head = SlotHead(slot, questions.size());
    ad.insert(ad.end(), head.begin(), head.end());
    ad.insert(ad.end(), questions.begin(), questions.end());
    return ad;
}

bool ReadQuestions(const std::uint8_t* bytes, std::size_t n, std::vector<std::string>& out)
{
    out.clear();
    std::size_t at = 0;
    while (at < n) {
        const std::size_t length = bytes[at++];
        // Rejects a zero length, a length running past the end, and a question beyond
        // kMaxQuestions, so extra questions make the slot Damaged instead of being cut off.
        if (length == 0 || length > n - at || out.size() == KeyFile::kMaxQuestions) {
            return false;
        }
        out.emplace_back(reinterpret_cast<const char*>(bytes + at), length);
        at += length;
    }
    return true;
}

} // namespace

KeyFile::Parse KeyFile::Read(const std::uint8_t* bytes, std::size_t n, KeyFile& out)
{
    out.slots.clear();
    if (n < kFileHead + kChecksumSize || n > kMaxSize ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes)) {
        return Parse::Damaged;
    }
    const auto version = static_cast<std::uint16_t>(GetLe(bytes + 4, 2));
    // A newer version is reported before the checksum is checked, so a later format is not taken
    // for damage; older versions fall to Damaged below.
    if (version > kVersion) {
        return Parse::TooNew;
    }
    std::uint8_t sum[kChecksumSize];
    // The checksum covers every byte before it; sodium_memcmp compares in constant time.
    crypto_generichash(sum, sizeof sum, bytes, n - kChecksumSize, nullptr, 0);
    if (version != kVersion || sodium_memcmp(sum, bytes + n - kChecksumSize, kChecksumSize) != 0) {
        return Parse::Damaged;
    }
    const std::size_t count = static_cast<std::size_t>(GetLe(bytes + 6, 2));
    // A file holds one or two slots: the password slot and at most the reset slot.
    if (count < 1 || count > 2) {
        return Parse::Damaged;
    }
    std::size_t at = kFileHead;
    const std::size_t end = n - kChecksumSize;
    for (std::size_t i = 0; i < count; ++i) {
        // at never passes end, so end - at cannot wrap; each slot must have its full fixed head
        // left.
        if (end - at < kSlotHead) {
            return Parse::Damaged;
        }
        const std::uint8_t* s = bytes + at;
        KeySlot slot;
        const std::uint8_t kind = s[0];
        const std::size_t questionBytes = static_cast<std::size_t>(GetLe(s + 2, 2));
        slot.cost.opslimit = static_cast<std::uint32_t>(GetLe(s + 4, 4));
        slot.cost.memlimit = GetLe(s + 8, 8);
        // The cost is checked before any use, so a damaged file cannot ask for a huge Argon2 run,
        // and questionBytes must fit in what remains after the head.
        if ((kind != 1 && kind != 2) || s[1] != kArgon2id13 || !slot.cost.Acceptable() ||
            questionBytes > end - at - kSlotHead) {
            return Parse::Damaged;
        }
        slot.kind = static_cast<SlotKind>(kind);
        std::copy_n(s + 16, slot.salt.size(), slot.salt.begin());
        std::copy_n(s + 32, slot.nonce.size(), slot.nonce.begin());
        std::copy_n(s + kSealedAt, slot.sealedKey.size(), slot.sealedKey.begin());
        if (!ReadQuestions(s + kSlotHead, questionBytes, slot.questions) ||
            (slot.kind == SlotKind::Password) != slot.questions.empty() ||
            out.Find(slot.kind) != nullptr) {
            return Parse::Damaged;
        }
        out.slots.push_back(std::move(slot));
        at += kSlotHead + questionBytes;
    }
    // Bytes left over after the last slot, or a file without a password slot, make it Damaged.
    if (at != end || out.Find(SlotKind::Password) == nullptr) {
        out.slots.clear();
        return Parse::Damaged;
    }
    return Parse::Valid;
}

std::vector<std::uint8_t> KeyFile::Serialize() const
{
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutLe(out, kVersion, 2);
    // The count goes in two bytes, but Read accepts only one or two slots.
    PutLe(out, slots.size(), 2);
    for (const KeySlot& slot : slots) {
        const std::vector<std::uint8_t> questions = QuestionBytes(slot.questions);
        const std::vector<std::uint8_t> head = SlotHead(slot, questions.size());
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), slot.sealedKey.begin(), slot.sealedKey.end());
        out.insert(out.end(), questions.begin(), questions.end());
    }
    const std::size_t body = out.size();
    out.resize(body + kChecksumSize);
    crypto_generichash(out.data() + body, kChecksumSize, out.data(), body, nullptr, 0);
    return out;
}

const KeySlot* KeyFile::Find(SlotKind kind) const
{
    for (const KeySlot& slot : slots) {
        if (slot.kind == kind) {
            return &slot;
        }
    }
    return nullptr;
}

void KeyFile::Put(KeySlot slot)
{
    Drop(slot.kind);
    slots.push_back(std::move(slot));
    // Put keeps at most one slot per kind and sorts by kind, so Serialize writes the slots in a
    // fixed order.
    std::sort(slots.begin(), slots.end(),
              [](const KeySlot& a, const KeySlot& b) { return a.kind < b.kind; });
}

void KeyFile::Drop(SlotKind kind)
{
    std::erase_if(slots, [kind](const KeySlot& s) { return s.kind == kind; });
}

bool WrapMasterKey(const SecretBytes& masterKey, const std::uint8_t* secret, std::size_t n,
                   SlotKind kind, const KdfCost& cost, std::vector<std::string> questions,
                   KeySlot& out)
{
    if (masterKey.size() != kMasterKeySize) {
        return false;
    }
    KeySlot slot;
    slot.kind = kind;
    slot.cost = cost;
    slot.questions = std::move(questions);
    // Each wrapping gets a fresh random salt and nonce, so rewrapping under the same password
    // still produces a different slot.
    randombytes_buf(slot.salt.data(), slot.salt.size());
    randombytes_buf(slot.nonce.data(), slot.nonce.size());
    SecretBytes wrapKey(kWrapKeySize);
    if (!DeriveWrapKey(secret, n, slot.salt.data(), cost, wrapKey)) {
        return false;
    }
    // The associated data is built only after salt, nonce, cost and questions are set, since it
    // includes all of them.
    const std::vector<std::uint8_t> ad = AssociatedData(slot);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(slot.sealedKey.data(), &written, masterKey.data(),
                                               masterKey.size(), ad.data(), ad.size(), nullptr,
                                               slot.nonce.data(), wrapKey.data());
    out = std::move(slot);
    return true;
}

Unwrap UnwrapMasterKey(const KeySlot& slot, const std::uint8_t* secret, std::size_t n,
                       SecretBytes& masterKey)
{
    SecretBytes wrapKey(kWrapKeySize);
    // Any DeriveWrapKey failure, a refused cost included, reports NoMemory; only a failed
    // decryption reports WrongSecret.
    if (masterKey.size() != kMasterKeySize ||
        !DeriveWrapKey(secret, n, slot.salt.data(), slot.cost, wrapKey)) {
        return Unwrap::NoMemory;
    }
    const std::vector<std::uint8_t> ad = AssociatedData(slot);
    unsigned long long read = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(
               masterKey.data(), &read, nullptr, slot.sealedKey.data(), slot.sealedKey.size(),
               ad.data(), ad.size(), slot.nonce.data(), wrapKey.data()) == 0
               ? Unwrap::Opened
               : Unwrap::WrongSecret;
}

} // namespace quilla::cryptfs
