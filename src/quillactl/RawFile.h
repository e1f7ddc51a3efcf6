#pragma once

// A diary file opened for reading only, for looking at bytes the storage would refuse or
// never look at (damaged records, clip headers). A missing file reads as empty.

#include <cstdint>
#include <string>

namespace quilla::ctl {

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
    bool ReadAll(std::string& out, std::string& error) const
    {
        return ReadAt(0, size_, out, error);
    }

private:
    std::string path_;
    int fd_ = -1;
    bool exists_ = false;
    std::uint64_t size_ = 0;
};

} // namespace quilla::ctl
