/*
 * Computes BLAKE2b-256 digests through libsodium and turns a backup manifest into text and back.
 * Serialize writes a version line, the name, the creation time, the entry count and one "file"
 * line per file. Parse reads the same form and rejects anything else, including any file path
 * outside the names a diary's copy can have and any duplicate.
 */
#include "backup/BackupManifest.h"

#include "backup/DiaryName.h"
#include "backup/DiarySet.h"

#include <cstring>
#include <sodium.h>
#include <sstream>

namespace quilla::backup {

// Digest keeps libsodium's hash state in its own opaque buffer, which must be large enough to hold
// it.
static_assert(sizeof(crypto_generichash_state) <= 384);

Digest::Digest()
{
    // sodium_init must succeed before any libsodium call; a failure throws instead of leaving a
    // half-built digest.
    if (sodium_init() < 0) {
        throw std::runtime_error("the cryptography library cannot start");
    }
    // No key and a 32-byte output: a plain BLAKE2b-256.
    crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_), nullptr, 0, 32);
}

void Digest::Add(const void* data, std::size_t n)
{
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_),
                              static_cast<const unsigned char*>(data), n);
}

std::string Digest::Hex()
{
    unsigned char out[32];
    // Finishes the hash, so the state is used up after this call; 32 bytes give 64 hex digits plus
    // the terminating zero.
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_), out, sizeof out);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

std::uint64_t BackupManifest::TotalSize() const
{
    std::uint64_t total = 0;
    for (const ManifestFile& f : files) {
        total += f.size;
    }
    return total;
}

const ManifestFile* BackupManifest::Find(const std::string& relative) const
{
    // Linear search: the first match, or null when none.
    for (const ManifestFile& f : files) {
        if (f.relative == relative) {
            return &f;
        }
    }
    return nullptr;
}

std::string BackupManifest::Serialize() const
{
    std::ostringstream s;
    s << "quilla-backup 1\n";
    s << "name " << name << '\n';
    s << "created " << created << '\n';
    s << "entries " << entries << '\n';
    for (const ManifestFile& f : files) {
        // The relative path comes last on its line, so ParseLines can take it as the rest of the
        // line.
        s << "file " << f.size << ' ' << f.digest << ' ' << f.relative << '\n';
    }
    return s.str();
}

namespace {

bool SafeRelative(const std::string& name, const std::string& relative)
{
    // Only the names a diary's files have in a copy: "N.qli" and "N/N.qlX", X one of the
    // companion files' letters. Anything else ("N/N.qli", "..", absolute) is no file of it.
    if (relative == name + ".qli") {
        return true;
    }
    const std::string inFolder = name + "/" + name + ".ql";
    // Exactly one character must follow "N/N.ql", and it must be in DiarySet::kLetters: with name
    // "Travel", "Travel/Travel.ql" and any path with two letters after ".ql" both fail.
    return relative.size() == inFolder.size() + 1 && relative.starts_with(inFolder) &&
           std::strchr(DiarySet::kLetters, relative.back()) != nullptr;
}

bool ValidName(const std::string& name)
{
    std::string why;
    return AcceptableDiaryName(name, why);
}

} // namespace

bool BackupManifest::Parse(const std::string& text, BackupManifest& out)
{
    try {
        // std::stoll throws on text that is not a number or is out of range.
        return ParseLines(text, out);
    } catch (const std::exception&) {
        return false; // a number that is no number
    }
}

bool BackupManifest::ParseLines(const std::string& text, BackupManifest& out)
{
    out = BackupManifest{};
    std::istringstream s(text);
    std::string line;
    if (!std::getline(s, line) || line != "quilla-backup 1") {
        return false;
    }
    // A "file" line before a valid "name" line falls to the last branch and rejects the whole
    // text.
    bool haveName = false;
    while (std::getline(s, line)) {
        if (line.starts_with("name ")) {
            out.name = line.substr(5);
            haveName = ValidName(out.name);
        } else if (line.starts_with("created ")) {
            out.created = std::stoll(line.substr(8));
        } else if (line.starts_with("entries ")) {
            out.entries = std::stoll(line.substr(8));
        } else if (line.starts_with("file ") && haveName) {
            std::istringstream f(line.substr(5));
            ManifestFile file;
            f >> file.size >> file.digest;
            f.get();
            std::getline(f, file.relative);
            // A size that is not a number sets the fail state before the end of the line is
            // reached, which rejects the line.
            if (!f.eof() && f.fail()) {
                return false;
            }
            // Also rejects a digest that is not 64 characters long and a path that is already
            // listed.
            if (file.digest.size() != 64 || !SafeRelative(out.name, file.relative) ||
                out.Find(file.relative) != nullptr) {
                return false;
            }
            out.files.push_back(file);
        } else {
            return false;
        }
    }
    // A manifest must name a valid diary and list at least one file.
    return haveName && !out.files.empty();
}

} // namespace quilla::backup
