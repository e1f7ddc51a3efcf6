/*
 * Wraps one file of the FileSystem layer, keeps its size cached and enforces read-only access, and
 * adds a reader that serves small slices from one buffered read. OpenFile keeps size_ in step with
 * its own writes and truncations. A read-only open of a missing file sets missing_, so reads see
 * zero bytes and Sync succeeds without any descriptor. WindowedReader checks every slice against
 * that cached size before it touches the file.
 */
#include "storage/OpenFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quilla::storage {

OpenFile::OpenFile(FileSystem& fs, std::string path, bool readOnly)
    : fs_(fs), path_(std::move(path)), readOnly_(readOnly)
{
}

// Errors from closing are dropped here; callers that need them call Close first.
OpenFile::~OpenFile()
{
    std::string ignored;
    Close(ignored);
}

bool OpenFile::Open(std::string& error)
{
    if (readOnly_) {
        if (!fs_.Exists(path_)) {
            // No descriptor is opened, but IsOpen still reports true through missing_.
            missing_ = true;
            size_ = 0;
            return true;
        }
        fd_ = fs_.Open(path_, FileSystem::OpenMode::ReadOnly, error);
    } else {
        fd_ = fs_.Open(path_, FileSystem::OpenMode::ReadWriteCreate, error);
    }
    if (fd_ < 0) {
        return false;
    }
    return RefreshSize(error);
}

bool OpenFile::Close(std::string& error)
{
    missing_ = false;
    if (fd_ < 0) {
        return true;
    }
    // fd_ is cleared before the close, so a close that fails is not tried again by the destructor.
    const int fd = fd_;
    fd_ = -1;
    return fs_.Close(fd, error);
}

bool OpenFile::RefreshSize(std::string& error)
{
    if (missing_) {
        size_ = 0;
        return true;
    }
    return fs_.Size(fd_, size_, error);
}

bool OpenFile::ReadExactly(std::uint64_t offset, void* buffer, std::size_t n, std::string& error)
{
    error.clear();
    if (n == 0) {
        // An empty read succeeds at any offset up to and including the end of the file.
        return offset <= size_;
    }
    // Comparing n with size_ - offset instead of offset + n avoids overflow. Example: size 100,
    // offset 90, n 20 gives 20 > 10, so the call returns false with an empty error.
    if (missing_ || offset > size_ || n > size_ - offset) {
        return false;
    }
    std::size_t got = 0;
    if (!fs_.ReadAt(fd_, offset, buffer, n, got, error)) {
        return false;
    }
    return got == n;
}

bool OpenFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t n, std::string& error)
{
    if (readOnly_) {
        error = std::strerror(EROFS);
        return false;
    }
    if (!fs_.WriteAt(fd_, offset, buffer, n, error)) {
        return false;
    }
    // The cached size grows only when a write ends past it; overwriting bytes inside the file
    // leaves it unchanged.
    size_ = std::max<std::uint64_t>(size_, offset + n);
    return true;
}

bool OpenFile::Truncate(std::uint64_t size, std::string& error)
{
    if (readOnly_) {
        error = std::strerror(EROFS);
        return false;
    }
    if (!fs_.Truncate(fd_, size, error)) {
        return false;
    }
    size_ = size;
    return true;
}

bool OpenFile::Sync(std::string& error)
{
    return missing_ || fs_.Sync(fd_, error);
}

bool WindowedReader::Read(std::uint64_t offset, std::size_t n, std::string& out, std::string& error)
{
    error.clear();
    if (offset > file_.Size() || n > file_.Size() - offset) {
        return false;
    }
    // A slice larger than half the window bypasses it and leaves the window as it was. With the
    // default 512 KiB, a 300 KiB read goes straight to the file.
    if (n > windowSize_ / 2) {
        out.resize(n);
        return file_.ReadExactly(offset, out.data(), n, error);
    }
    // Otherwise the window is refilled starting at the slice itself. For example, a 100-byte read
    // at 1000 loads 512 KiB from 1000, or up to the end of the file when that is nearer.
    if (offset < windowStart_ || offset + n > windowStart_ + window_.size()) {
        const std::uint64_t length = std::min<std::uint64_t>(windowSize_, file_.Size() - offset);
        window_.resize(static_cast<std::size_t>(length));
        if (!file_.ReadExactly(offset, window_.data(), window_.size(), error)) {
            // Emptying the window keeps a later read from being served partial bytes.
            window_.clear();
            return false;
        }
        windowStart_ = offset;
    }
    out.assign(window_, static_cast<std::size_t>(offset - windowStart_), n);
    return true;
}

} // namespace quilla::storage
