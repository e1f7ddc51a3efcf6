// Sealed archives with any contents: the fuzzed bytes become the archive's plain parts, sealed
// with a fixed passphrase, so that the reader's every branch past the cryptography is reached.
// Input: parts of [kind][length, 2 bytes][body]; the last part is marked final. A first byte
// of 0xFF instead takes the input as a whole archive file as it is.

#include "FuzzRestoreSupport.h"
#include "backup/BackupArchive.h"

#include <cstring>
#include <fstream>
#include <sodium.h>
#include <vector>

using namespace quilla::backup;

namespace {

constexpr char kMagic[16] = {'Q', 'U', 'I', 'L', 'L', 'A',  '-',  'S',
                             'E', 'A', 'L', 'E', 'D', '\0', '\0', '\1'};
const char* const kPassphrase = "fuzz passphrase";

void PutU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>(v >> (8 * i));
    }
}

std::string Seal(const std::uint8_t* data, std::size_t size)
{
    static ArchiveKey key;
    static const bool ready = [] {
        unsigned char salt[ArchiveKey::kSaltSize] = {1, 2, 3};
        std::string error;
        return ArchiveKey::Derive(kPassphrase, salt, KeyCost::Minimal(), key, error);
    }();
    if (!ready) {
        std::abort();
    }
    std::string header(kMagic, sizeof kMagic);
    header.append(reinterpret_cast<const char*>(key.Salt()), ArchiveKey::kSaltSize);
    PutU64(header, key.Cost().opslimit);
    PutU64(header, key.Cost().memlimit);
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char streamHeader[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader, key.Bytes());
    header.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);
    std::string out = header;
    bool first = true;
    for (std::size_t at = 0; at < size;) {
        const unsigned char kind = data[at];
        std::size_t n = at + 2 < size ? (data[at + 1] | (data[at + 2] << 8)) : 0;
        const std::size_t start = std::min(size, at + 3);
        n = std::min(n, size - start);
        std::vector<unsigned char> plain(1 + n);
        plain[0] = kind;
        std::memcpy(plain.data() + 1, data + start, n);
        at = start + n;
        const bool final = at >= size;
        std::vector<unsigned char> sealed(plain.size() +
                                          crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned long long length = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &state, sealed.data(), &length, plain.data(), plain.size(),
            first ? reinterpret_cast<const unsigned char*>(header.data()) : nullptr,
            first ? header.size() : 0,
            final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                  : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        first = false;
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>(length >> (8 * i));
        }
        out.append(reinterpret_cast<const char*>(sealed.data()), length);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (sodium_init() < 0) {
        return 0;
    }
    FuzzRestoreScene& scene = FuzzRestoreScene::Instance();
    scene.Reset();
    const bool raw = size > 0 && data[0] == 0xFF;
    const std::string bytes =
        raw ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : Seal(data, size);
    const std::string archive = scene.Source() + "/in.qlsealed";
    std::ofstream(archive, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A raw file may name any key cost: only the sealed ones are restored, so that a fuzzed
    // header never asks for a gigabyte.
    if (raw) {
        BackupManifest manifest;
        std::string error;
        ArchiveKey key;
        BackupArchive::Verify(archive, key, manifest, error);
        return 0;
    }
    scene.RestoreAndCheck(archive, kPassphrase, size % 2 == 0, false);
    return 0;
}
