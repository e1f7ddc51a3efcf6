#pragma once

// What a backup holds, written last into the backup's companion folder (".quilla-backup"):
// when it was made, how many entries the diary had, and every file with its size and BLAKE2b
// digest, so that a later restore can tell a whole backup from a damaged one.

#include <cstdint>
#include <string>
#include <vector>

namespace quilla::backup {

struct ManifestFile
{
    std::string relative; // "N.qli" or "N/N.qld"
    std::uint64_t size = 0;
    std::string digest; // 64 hex digits
};

struct BackupManifest
{
    static constexpr const char* kFileName = ".quilla-backup";

    std::string name;         // the diary's name
    std::int64_t created = 0; // seconds since 1970
    std::int64_t entries = 0;
    std::vector<ManifestFile> files;

    std::uint64_t TotalSize() const;
    const ManifestFile* Find(const std::string& relative) const;

    std::string Serialize() const;
    // False for anything this program did not write; names are checked to stay inside the copy.
    static bool Parse(const std::string& text, BackupManifest& out);

private:
    static bool ParseLines(const std::string& text, BackupManifest& out);
};

// Incremental BLAKE2b-256 digest, in hex when finished.
class Digest
{
public:
    Digest();
    void Add(const void* data, std::size_t n);
    std::string Hex();

private:
    alignas(64) unsigned char state_[384];
};

} // namespace quilla::backup
