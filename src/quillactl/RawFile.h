#pragma once

// A diary file opened for reading only, for looking at bytes the storage would refuse or
// never look at (damaged records, clip headers). A missing file reads as empty. While a
// SnapshotFileSystem is active, files are opened through it.

#include <cstdint>
#include <string>

namespace quilla::ctl {

class SnapshotFileSystem;

class RawFile
{
public:
    RawFile() = default;
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // True when the file could be opened or does not exist; false (with a reason) otherwise.
    bool Open(const std::string& path, std::string& error);
    bool Exists() const { return exists_; }
    std::uint64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

    // Reads up to `n` bytes at `offset` (fewer at the end of the file).
    bool ReadAt(std::uint64_t offset, std::size_t n, std::string& out, std::string& error) const;
    // The whole file; refused for a size no diary file of a table can have.
    bool ReadAll(std::string& out, std::string& error) const;

private:
    std::string path_;
    SnapshotFileSystem* snapshot_ = nullptr; // opened through it while one is active
    int fd_ = -1;
    bool exists_ = false;
    std::uint64_t size_ = 0;
};

} // namespace quilla::ctl
