/*
 * Writes and reads the sealed backup format: a fixed header (magic, password-hashing salt, the two
 * cost values, the secret stream's header) followed by records, each a 4-byte little-endian length
 * and one encrypted stream message. Every message starts with a kind letter: F opens a file with
 * its size and relative name, D carries up to a megabyte of its bytes, E closes it with its hex
 * digest, and the final-tagged M carries the manifest. Sealer writes this sequence for
 * BackupArchive::Seal; ReadArchive checks it and passes the pieces to a Sink, CheckOnly for Verify
 * and Writer for Extract. The first message authenticates the whole header, so a changed header
 * fails like a wrong passphrase.
 */
#include "backup/BackupArchive.h"

#include "backup/ArchiveSealing.h"
#include "storage/ByteLayout.h"
#include "storage/TempFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quilla::backup {

namespace {

using quilla::storage::FileSystem;

constexpr char kMagic[16] = {'Q', 'U', 'I', 'L', 'L', 'A',  '-',  'S',
                             'E', 'A', 'L', 'E', 'D', '\0', '\0', '\1'};
// Header layout from byte 0: 16 bytes of magic, the salt, opslimit and memlimit as 8-byte
// little-endian values, then the stream header; with libsodium's 16-byte salt and 24-byte stream
// header, kHeaderSize is 16+16+8+8+24 = 72.
constexpr std::size_t kSaltAt = 16;
constexpr std::size_t kOpsAt = kSaltAt + crypto_pwhash_SALTBYTES;
constexpr std::size_t kMemAt = kOpsAt + 8;
constexpr std::size_t kStreamAt = kMemAt + 8;
constexpr std::size_t kHeaderSize = kStreamAt + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t kChunk = std::size_t{1} << 20;
// The largest record a reader accepts: a full chunk, its kind byte and the stream's tag and MAC,
// 1048576 + 1 + 17 = 1048594 bytes.
constexpr std::size_t kMaxSealed = kChunk + 1 + crypto_secretstream_xchacha20poly1305_ABYTES;

// These keep ArchiveKey's fixed array sizes in step with libsodium's.
static_assert(crypto_pwhash_SALTBYTES == ArchiveKey::kSaltSize);
static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == ArchiveKey::kKeySize);

void PutU64(unsigned char* at, std::uint64_t v)
{
    // Little-endian: 0x0102 is stored as 02 01 followed by six zero bytes; GetU64 reads the bytes
    // back from the last to the first.
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

std::uint64_t GetU64(const unsigned char* at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | at[i];
    }
    return v;
}

// sodium_init may be called any number of times; only a negative result means the library could
// not start.
bool SodiumReady()
{
    return sodium_init() >= 0;
}

bool CostInRange(KeyCost cost)
{
    // Costs are bounded by libsodium's minimum and its sensitive preset, so a header cannot demand
    // more work or memory than the sensitive setting.
    return cost.opslimit >= crypto_pwhash_OPSLIMIT_MIN &&
           cost.opslimit <= crypto_pwhash_OPSLIMIT_SENSITIVE &&
           cost.memlimit >= crypto_pwhash_MEMLIMIT_MIN &&
           cost.memlimit <= crypto_pwhash_MEMLIMIT_SENSITIVE;
}

// The secret stream's state holds key material: wiped when it goes.
struct StreamState
{
    crypto_secretstream_xchacha20poly1305_state state;
    StreamState() { sodium_memzero(&state, sizeof state); }
    ~StreamState() { sodium_memzero(&state, sizeof state); }
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;
};

// A descriptor that is closed when it goes.
struct Fd
{
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Opens a regular file for reading only, never waiting on a pipe or a device.
std::FILE* OpenRegular(const std::string& path, std::string& error)
{
    // O_NONBLOCK keeps open from hanging on a FIFO with no writer; the fstat check then refuses
    // anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    // On success the FILE owns the descriptor; on failure the descriptor is closed here.
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

// What a reader does with each piece of the archive.
struct Sink
{
    // For each file, File is called once, Data zero or more times and End once; a false return
    // stops the reading as CannotWrite.
    virtual ~Sink() = default;
    virtual bool File(const std::string& relative, std::uint64_t size, std::string& error) = 0;
    virtual bool Data(const unsigned char* data, std::size_t n, std::string& error) = 0;
    virtual bool End(std::string& error) = 0;
};

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads and checks the fixed header.
BackupArchive::Outcome ReadHeader(std::FILE* in, unsigned char (&header)[kHeaderSize],
                                  std::string& error)
{
    // A file shorter than the header or with other leading bytes is not an archive at all.
    if (std::fread(header, 1, sizeof header, in) != sizeof header ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        error = "this is not a sealed Quilla backup";
        return BackupArchive::Outcome::NotAnArchive;
    }
    if (!CostInRange({GetU64(header + kOpsAt), GetU64(header + kMemAt)})) {
        error = "the archive's key settings are out of range";
        return BackupArchive::Outcome::NotAnArchive;
    }
    return BackupArchive::Outcome::Ok;
}

// Opens every chunk in order and hands the pieces to `sink`; checks sizes and digests of every
// file and that the manifest agrees.
BackupArchive::Outcome ReadArchive(const std::string& path, const ArchiveKey& key, Sink& sink,
                                   BackupManifest& manifest, std::string& error)
{
    using Outcome = BackupArchive::Outcome;
    if (!SodiumReady()) {
        error = "the cryptography library cannot start";
        return Outcome::CannotRead;
    }
    std::unique_ptr<std::FILE, FileCloser> in(OpenRegular(path, error));
    if (!in) {
        return Outcome::CannotRead;
    }
    unsigned char header[kHeaderSize];
    if (const Outcome o = ReadHeader(in.get(), header, error); o != Outcome::Ok) {
        return o;
    }
    // The key belongs to this salt and cost; another archive (or a changed header) needs
    // its own.
    if (!key.Ready() || std::memcmp(key.Salt(), header + kSaltAt, ArchiveKey::kSaltSize) != 0 ||
        key.Cost().opslimit != GetU64(header + kOpsAt) ||
        key.Cost().memlimit != GetU64(header + kMemAt)) {
        error = "the passphrase is wrong, or the archive's beginning was changed";
        return Outcome::WrongPassphrase;
    }
    StreamState stream;
    crypto_secretstream_xchacha20poly1305_state& state = stream.state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header + kStreamAt, key.Bytes()) !=
        0) {
        error = "the archive's header is damaged";
        return Outcome::Damaged;
    }

    // Both buffers are sized for the largest accepted record, so a length that passed the bound
    // check always fits.
    std::vector<unsigned char> sealed(kMaxSealed);
    std::vector<unsigned char> plain(kMaxSealed);
    // The plain bytes are the diary's own: wiped however the reading ends.
    struct Wipe
    {
        std::vector<unsigned char>& v;
        ~Wipe() { sodium_memzero(v.data(), v.size()); }
    } wipePlain{plain};
    // first decides how failures are reported: before any message has opened, a short file is
    // NotAnArchive and a failing pull is WrongPassphrase; later they mean damage.
    bool first = true;
    bool final = false;
    std::string current; // the file being read
    std::uint64_t remaining = 0;
    std::unique_ptr<Digest> digest;
    std::vector<ManifestFile> seen;
    while (!final) {
        unsigned char lengthBytes[4];
        if (std::fread(lengthBytes, 1, 4, in.get()) != 4) {
            error = "the archive ends before its last part";
            return first ? Outcome::NotAnArchive : Outcome::Damaged;
        }
        // The length is little-endian, as Sealer::Put writes it.
        const std::uint32_t length = static_cast<std::uint32_t>(lengthBytes[0]) |
                                     (static_cast<std::uint32_t>(lengthBytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(lengthBytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(lengthBytes[3]) << 24);
        if (length < 1 + crypto_secretstream_xchacha20poly1305_ABYTES || length > kMaxSealed) {
            error = "the archive is damaged (a part has an impossible length)";
            return first ? Outcome::WrongPassphrase : Outcome::Damaged;
        }
        if (std::fread(sealed.data(), 1, length, in.get()) != length) {
            error = "the archive ends before its last part";
            return Outcome::Damaged;
        }
        unsigned long long n = 0;
        unsigned char tag = 0;
        // The first message is pulled with the whole header as additional data, matching
        // Sealer::Put, so any changed header byte makes this pull fail.
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, plain.data(), &n, &tag, sealed.data(), length, first ? header : nullptr,
                first ? sizeof header : 0) != 0) {
            if (first) {
                error = "the passphrase is wrong, or the archive's beginning was changed";
                return Outcome::WrongPassphrase;
            }
            error = "the archive was changed or damaged after it was written";
            return Outcome::Damaged;
        }
        first = false;
        // Only the manifest record carries the final tag; the loop ends after it.
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        if (n == 0) {
            error = "the archive holds an empty part";
            return Outcome::Damaged;
        }
        const unsigned char kind = plain[0];
        const unsigned char* body = plain.data() + 1;
        const std::size_t size = static_cast<std::size_t>(n - 1);
        // An F record needs no file open, a body longer than its 8 size bytes so the name is not
        // empty, and no final tag; its size becomes remaining, which the D records must count down
        // to zero before E, e.g. a size of 300 allows D bodies of 200 and 100.
        if (kind == 'F' && current.empty() && size > 8 && !final) {
            current.assign(reinterpret_cast<const char*>(body + 8), size - 8);
            remaining = GetU64(body);
            digest = std::make_unique<Digest>();
            seen.push_back({current, remaining, {}});
            if (!sink.File(current, remaining, error)) {
                return Outcome::CannotWrite;
            }
        } else if (kind == 'D' && !current.empty() && size <= remaining && !final) {
            digest->Add(body, size);
            remaining -= size;
            if (!sink.Data(body, size, error)) {
                return Outcome::CannotWrite;
            }
        } else if (kind == 'E' && !current.empty() && remaining == 0 && size == 64 && !final) {
            seen.back().digest = digest->Hex();
            if (std::memcmp(seen.back().digest.data(), body, 64) != 0) {
                error = "the file " + current + " in the archive does not match its digest";
                return Outcome::Damaged;
            }
            current.clear();
            if (!sink.End(error)) {
                return Outcome::CannotWrite;
            }
        } else if (kind == 'M' && current.empty() && final) {
            if (!BackupManifest::Parse(std::string(reinterpret_cast<const char*>(body), size),
                                       manifest)) {
                error = "the archive's list of files cannot be read";
                return Outcome::Damaged;
            }
        } else {
            error = "the archive's parts are out of order";
            return Outcome::Damaged;
        }
    }
    // Any byte after the final record is refused rather than ignored.
    if (std::fgetc(in.get()) != EOF) {
        error = "the archive has bytes after its last part";
        return Outcome::Damaged;
    }
    // Every file listed is there with its size and digest, and nothing else.
    if (seen.size() != manifest.files.size()) {
        error = "the archive's files do not match its list";
        return Outcome::Damaged;
    }
    for (const ManifestFile& f : seen) {
        // Each file read must appear in the manifest under its name with the same size and digest.
        const ManifestFile* listed = manifest.Find(f.relative);
        if (listed == nullptr || listed->size != f.size || listed->digest != f.digest) {
            error = "the file " + f.relative + " does not match the archive's list";
            return Outcome::Damaged;
        }
    }
    return Outcome::Ok;
}

// A sink that writes nothing, so ReadArchive only checks the archive.
struct CheckOnly : Sink
{
    bool File(const std::string&, std::uint64_t, std::string&) override { return true; }
    bool Data(const unsigned char*, std::size_t, std::string&) override { return true; }
    bool End(std::string&) override { return true; }
};

// Writes each file into the staging folder under the target diary's name, translated by
// RenamedRelative; the Sink calls leave it one open descriptor at a time.
class Writer : public Sink
{
public:
    Writer(FileSystem& fs, std::string staging, std::string from, std::string to)
        : fs_(fs), staging_(std::move(staging)), from_(std::move(from)), to_(std::move(to))
    {
    }
    // Closes a file left open when reading stopped between its F and E records.
    ~Writer() override
    {
        if (fd_ >= 0) {
            std::string ignored;
            fs_.Close(fd_, ignored);
        }
    }
    bool File(const std::string& relative, std::uint64_t, std::string& error) override
    {
        // An empty result means the name belongs to no file of the diary being restored, which
        // stops the extraction.
        const std::string renamed = RenamedRelative(relative, from_, to_);
        if (renamed.empty()) {
            error = "the archive names a file that is no diary's: " + relative;
            return false;
        }
        path_ = JoinPath(staging_, renamed);
        offset_ = 0;
        fd_ = fs_.Open(path_, FileSystem::OpenMode::ReadWriteCreate, error);
        // Truncating to zero keeps no bytes of an older file at that path beyond what the archive
        // holds.
        return fd_ >= 0 && fs_.Truncate(fd_, 0, error);
    }
    bool Data(const unsigned char* data, std::size_t n, std::string& error) override
    {
        if (!fs_.WriteAt(fd_, offset_, data, n, error)) {
            error = path_ + ": " + error;
            return false;
        }
        offset_ += n;
        return true;
    }
    bool End(std::string& error) override
    {
        // fd_ is cleared before the sync and close, so the destructor never closes this descriptor
        // a second time.
        const int fd = fd_;
        fd_ = -1;
        return fs_.Sync(fd, error) && fs_.Close(fd, error);
    }

private:
    FileSystem& fs_;
    std::string staging_;
    std::string from_;
    std::string to_;
    std::string path_;
    std::uint64_t offset_ = 0;
    int fd_ = -1;
};

// Seals pieces one after another into a temporary file beside the archive.
class Sealer
{
public:
    // Start must come before any Put; the first Put takes the header as additional data, and a Put
    // with final set ends the stream.
    explicit Sealer(quilla::storage::TempFile& out) : out_(out) {}

    ~Sealer() { sodium_memzero(&state_, sizeof state_); }
    Sealer(const Sealer&) = delete;
    Sealer& operator=(const Sealer&) = delete;

    bool Start(const ArchiveKey& key, std::string& error)
    {
        std::memcpy(header_, kMagic, sizeof kMagic);
        std::memcpy(header_ + kSaltAt, key.Salt(), ArchiveKey::kSaltSize);
        PutU64(header_ + kOpsAt, key.Cost().opslimit);
        PutU64(header_ + kMemAt, key.Cost().memlimit);
        // A fresh stream header (its nonce) for every archive sealed with the key.
        crypto_secretstream_xchacha20poly1305_init_push(&state_, header_ + kStreamAt, key.Bytes());
        return out_.Append(header_, sizeof header_, error);
    }

    bool Put(unsigned char kind, const void* body, std::size_t n, bool final, std::string& error)
    {
        // The plain message is the kind byte then the body; the sealed one is ABYTES longer, so a
        // D body of kChunk bytes gives a record of exactly kMaxSealed.
        plain_.resize(n + 1);
        plain_[0] = kind;
        std::memcpy(plain_.data() + 1, body, n);
        sealed_.resize(plain_.size() + crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned long long length = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &state_, sealed_.data(), &length, plain_.data(), plain_.size(),
            first_ ? header_ : nullptr, first_ ? sizeof header_ : 0,
            final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                  : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        first_ = false;
        const unsigned char lengthBytes[4] = {
            static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
        // The plain copy is wiped as soon as it is sealed; sealed_ holds only ciphertext.
        sodium_memzero(plain_.data(), plain_.size());
        return out_.Append(lengthBytes, 4, error) && out_.Append(sealed_.data(), length, error);
    }

private:
    quilla::storage::TempFile& out_;
    unsigned char header_[kHeaderSize];
    crypto_secretstream_xchacha20poly1305_state state_;
    std::vector<unsigned char> plain_;
    std::vector<unsigned char> sealed_;
    bool first_ = true;
};

} // namespace

KeyCost KeyCost::Moderate()
{
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

KeyCost KeyCost::Minimal()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

ArchiveKey::ArchiveKey()
{
    // sodium_mlock keeps the key bytes out of swap for as long as the key exists.
    sodium_mlock(bytes_, sizeof bytes_);
}

ArchiveKey::~ArchiveKey()
{
    sodium_munlock(bytes_, sizeof bytes_); // wipes too
}

bool ArchiveKey::Derive(const std::string& passphrase, const unsigned char* salt, KeyCost cost,
                        ArchiveKey& out, std::string& error)
{
    // ready_ is cleared first, so a failure at any step leaves a key that readers refuse.
    out.ready_ = false;
    if (!SodiumReady()) {
        error = "the cryptography library cannot start";
        return false;
    }
    if (!CostInRange(cost)) {
        error = "the key settings are out of range";
        return false;
    }
    std::memcpy(out.salt_, salt, kSaltSize);
    out.cost_ = cost;
    // Argon2id with the given salt and cost: the same passphrase, salt and cost always give the
    // same key, which is how Unlock rebuilds it from the header.
    if (crypto_pwhash(out.bytes_, sizeof out.bytes_, passphrase.data(), passphrase.size(), salt,
                      cost.opslimit, static_cast<std::size_t>(cost.memlimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        error = "not enough memory to derive the key";
        return false;
    }
    out.ready_ = true;
    return true;
}

bool ArchiveKey::ForSealing(const std::string& passphrase, KeyCost cost, ArchiveKey& out,
                            std::string& error)
{
    if (!SodiumReady()) {
        error = "the cryptography library cannot start";
        return false;
    }
    unsigned char salt[kSaltSize];
    // A fresh random salt for every sealing, so each archive has its own key even under the same
    // passphrase.
    randombytes_buf(salt, sizeof salt);
    return Derive(passphrase, salt, cost, out, error);
}

std::string RenamedRelative(const std::string& relative, const std::string& from,
                            const std::string& to)
{
    // Example with from "D" and to "E": "D/D.ql" followed by one letter of DiarySet::kLetters
    // becomes "E/E.ql" with the same letter, "D.qli" becomes "E.qli", and every other name gives
    // an empty string.
    const std::string inFolder = from + "/" + from + ".ql";
    // Only the letters of a diary's companion files: "S/S.qli" is no file of a diary "S".
    if (relative.starts_with(inFolder) && relative.size() == inFolder.size() + 1 &&
        std::strchr(DiarySet::kLetters, relative.back()) != nullptr) {
        return to + "/" + to + ".ql" + relative.back();
    }
    if (relative == from + ".qli") {
        return to + ".qli";
    }
    return {};
}

bool BackupArchive::LooksLikeArchive(const std::string& path)
{
    std::string ignored;
    std::unique_ptr<std::FILE, FileCloser> in(OpenRegular(path, ignored));
    char magic[sizeof kMagic];
    // Only the leading magic bytes are compared: no cost, key or record is checked.
    return in && std::fread(magic, 1, sizeof magic, in.get()) == sizeof magic &&
           std::memcmp(magic, kMagic, sizeof magic) == 0;
}

std::string BackupArchive::Describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ok:
        return "The archive is whole.";
    case Outcome::WrongPassphrase:
        return "The passphrase is wrong (or the beginning of the archive was changed). Nothing "
               "was restored.";
    case Outcome::Damaged:
        return "The archive was changed or damaged after it was written. Nothing was restored.";
    case Outcome::NotAnArchive:
        return "This file is not a sealed Quilla backup.";
    case Outcome::CannotRead:
        return "The archive cannot be read.";
    case Outcome::CannotWrite:
        return "The files cannot be written.";
    }
    // Reached only for a value outside the listed outcomes.
    return {};
}

BackupArchive::Outcome BackupArchive::Write(const DiarySet& diary, const std::string& archivePath,
                                            const std::string& passphrase, KeyCost cost,
                                            FileSystem& readFs, FileSystem& writeFs,
                                            BackupManifest& manifest, std::string& error)
{
    // The passphrase is hashed before the folder's lock is taken, so the lock is held only while
    // the archive is written and checked.
    ArchiveKey key;
    if (!ArchiveKey::ForSealing(passphrase, cost, key, error)) {
        return Outcome::CannotWrite;
    }
    ArchiveSealing sealing(writeFs, archivePath);
    if (!sealing.Begin(error)) {
        return Outcome::CannotWrite;
    }
    if (const Outcome o = sealing.Seal(diary, key, readFs, manifest, error); o != Outcome::Ok) {
        return o;
    }
    return sealing.Commit(key, manifest, error);
}

BackupArchive::Outcome BackupArchive::Seal(const DiarySet& diary, const ArchiveKey& key,
                                           FileSystem& readFs, quilla::storage::TempFile& out,
                                           BackupManifest& manifest, std::string& error)
{
    if (!SodiumReady() || !key.Ready()) {
        error = "the cryptography library cannot start";
        return Outcome::CannotWrite;
    }
    Sealer sealer(out);
    if (!sealer.Start(key, error)) {
        return Outcome::CannotWrite;
    }
    // The manifest is rebuilt from nothing on every call, so a repeated Seal does not add to an
    // earlier list.
    manifest = BackupManifest{};
    manifest.name = diary.Name();
    manifest.created = static_cast<std::int64_t>(std::time(nullptr));
    std::vector<unsigned char> buffer(kChunk);
    struct Wipe
    {
        std::vector<unsigned char>& v;
        ~Wipe() { sodium_memzero(v.data(), v.size()); }
    } wipeBuffer{buffer};
    for (const DiaryFile& file : diary.Files()) {
        // A file of the set that does not exist is left out of the archive and the manifest rather
        // than failing the sealing.
        if (!readFs.Exists(file.path)) {
            continue;
        }
        const int fd = readFs.Open(file.path, FileSystem::OpenMode::ReadOnly, error);
        if (fd < 0) {
            error = file.shortName + ": " + error;
            return Outcome::CannotRead;
        }
        std::uint64_t size = 0;
        std::string ignored;
        if (!readFs.Size(fd, size, error)) {
            readFs.Close(fd, ignored);
            return Outcome::CannotRead;
        }
        std::string head(8, '\0');
        PutU64(reinterpret_cast<unsigned char*>(head.data()), size);
        head += file.relative;
        bool ok = sealer.Put('F', head.data(), head.size(), false, error);
        Digest digest;
        // Each file becomes one F record, as many D records as its size needs in chunks of at most
        // kChunk, and one E record; a 2.5 MiB file gives D bodies of 1 MiB, 1 MiB and 0.5 MiB.
        for (std::uint64_t offset = 0; ok && offset < size;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - offset));
            std::size_t got = 0;
            // A read that returns fewer bytes than asked means the file shrank while it was being
            // sealed; the error then names the file.
            if (!readFs.ReadAt(fd, offset, buffer.data(), want, got, error) || got != want) {
                error = file.shortName + ": " + (error.empty() ? "became shorter" : error);
                readFs.Close(fd, ignored);
                return Outcome::CannotRead;
            }
            digest.Add(buffer.data(), got);
            ok = sealer.Put('D', buffer.data(), got, false, error);
            offset += got;
        }
        readFs.Close(fd, ignored);
        const std::string hex = digest.Hex();
        ok = ok && sealer.Put('E', hex.data(), hex.size(), false, error);
        if (!ok) {
            return Outcome::CannotWrite;
        }
        // Only the set's first file sets the entry count.
        if (&file == &diary.Files().front()) {
            manifest.entries = static_cast<std::int64_t>(size / 420);
        }
        manifest.files.push_back({file.relative, size, hex});
    }
    const std::string text = manifest.Serialize();
    // The manifest is the only record sealed with the final tag, which is what ReadArchive waits
    // for.
    if (!sealer.Put('M', text.data(), text.size(), true, error) || !out.Finish(error)) {
        return Outcome::CannotWrite;
    }
    return Outcome::Ok;
}

BackupArchive::Outcome BackupArchive::Unlock(const std::string& archivePath,
                                             const std::string& passphrase, ArchiveKey& key,
                                             std::string& error)
{
    std::unique_ptr<std::FILE, FileCloser> in(OpenRegular(archivePath, error));
    if (!in) {
        return Outcome::CannotRead;
    }
    unsigned char header[kHeaderSize];
    if (const Outcome o = ReadHeader(in.get(), header, error); o != Outcome::Ok) {
        return o;
    }
    // The salt and cost come from the header, which ReadHeader has bounded; whether the passphrase
    // is right shows only when the first record is opened.
    if (!ArchiveKey::Derive(passphrase, header + kSaltAt,
                            {GetU64(header + kOpsAt), GetU64(header + kMemAt)}, key, error)) {
        return Outcome::CannotRead;
    }
    return Outcome::Ok;
}

BackupArchive::Outcome BackupArchive::Verify(const std::string& archivePath, const ArchiveKey& key,
                                             BackupManifest& manifest, std::string& error)
{
    CheckOnly sink;
    return ReadArchive(archivePath, key, sink, manifest, error);
}

BackupArchive::Outcome BackupArchive::Verify(const std::string& archivePath,
                                             const std::string& passphrase,
                                             BackupManifest& manifest, std::string& error)
{
    // Unlock, then Verify: a wrong passphrase surfaces from the first record's pull as
    // WrongPassphrase.
    ArchiveKey key;
    if (const Outcome o = Unlock(archivePath, passphrase, key, error); o != Outcome::Ok) {
        return o;
    }
    return Verify(archivePath, key, manifest, error);
}

BackupArchive::Outcome BackupArchive::Extract(const std::string& archivePath, const ArchiveKey& key,
                                              const BackupManifest& verified,
                                              const std::string& staging,
                                              const std::string& targetName, FileSystem& writeFs,
                                              std::string& error)
{
    Writer writer(writeFs, staging, verified.name, targetName);
    BackupManifest again;
    const Outcome o = ReadArchive(archivePath, key, writer, again, error);
    // The files are written to staging while the archive is read; the manifest found must equal
    // the one checked before, so an archive swapped between the two readings is reported as
    // Damaged.
    if (o == Outcome::Ok && again.Serialize() != verified.Serialize()) {
        error = "the archive changed while it was restored";
        return Outcome::Damaged;
    }
    return o;
}

} // namespace quilla::backup
