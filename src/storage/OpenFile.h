#pragma once

// A diary file opened for the length of one operation. In read-only access a missing file
// behaves as an empty one instead of being created.

#include "storage/FileSystem.h"

#include <cstdint>
#include <string>

namespace quilla::storage {

class OpenFile
{
public:
    OpenFile(FileSystem& fs, std::string path, bool readOnly);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool Open(std::string& error);
    bool Close(std::string& error);
    bool IsOpen() const { return fd_ >= 0 || missing_; }
    bool RefreshSize(std::string& error);
    std::uint64_t Size() const { return size_; }
    // Reads exactly `n` bytes at `offset`; false (with an empty error) when the file is shorter.
    bool ReadExactly(std::uint64_t offset, void* buffer, std::size_t n, std::string& error);
    bool WriteAt(std::uint64_t offset, const void* buffer, std::size_t n, std::string& error);
    bool Truncate(std::uint64_t size, std::string& error);
    bool Sync(std::string& error);
    const std::string& Path() const { return path_; }

private:
    FileSystem& fs_;
    std::string path_;
    bool readOnly_;
    bool missing_ = false;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Reads slices of a file through a window of a few hundred kilobytes, so that reading many
// neighbouring texts costs few system calls.
class WindowedReader
{
public:
    static constexpr std::size_t kDefaultWindow = 512 * 1024;
    // A window of 0 reads every slice directly (for single reads).
    explicit WindowedReader(OpenFile& file, std::size_t window = kDefaultWindow)
        : file_(file), windowSize_(window)
    {
    }
    OpenFile& File() { return file_; }
    bool Read(std::uint64_t offset, std::size_t n, std::string& out, std::string& error);

private:
    OpenFile& file_;
    std::size_t windowSize_;
    std::string window_;
    std::uint64_t windowStart_ = 0;
};

} // namespace quilla::storage
