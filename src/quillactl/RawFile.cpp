/*
 * Opens one diary file read-only and reads byte ranges from it, either through the active
 * SnapshotFileSystem when there is one or directly from disk. Open records whether the file exists
 * and how large it is. ReadAt and ReadAll then read within that size, and a missing file reads as
 * empty. The destructor closes the descriptor through whichever path opened it.
 */
#include "quillactl/RawFile.h"

#include "storage/CDiaryDatabase.h"
#include "quillactl/SnapshotFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::ctl {

RawFile::~RawFile()
{
    if (fd_ >= 0) {
        std::string ignored;
        // A descriptor that came from the snapshot is handed back to it rather than closed
        // directly.
        if (snapshot_ != nullptr) {
            snapshot_->Close(fd_, ignored);
        } else {
            ::close(fd_);
        }
    }
}

bool RawFile::ReadAll(std::string& out, std::string& error) const
{
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size_ > CDiaryDatabase::kMaxTableBytes) {
        error = "the file is " + std::to_string(size_) +
                " bytes long, more than any diary's file of this kind can be; it was not read";
        out.clear();
        return false;
    }
    return ReadAt(0, static_cast<std::size_t>(size_), out, error);
}

bool RawFile::Open(const std::string& path, std::string& error)
{
    path_ = path;
    snapshot_ = SnapshotFileSystem::Active();
    if (snapshot_ != nullptr) {
        // The same state of the file that the storage object reads.
        const int fd =
            snapshot_->Open(path, quilla::storage::FileSystem::OpenMode::ReadOnly, error);
        if (fd < 0) {
            // A failed open of a file that the snapshot does not have counts as an absent file,
            // not as an error.
            if (!snapshot_->Exists(path)) {
                error.clear();
                exists_ = false;
                size_ = 0;
                return true;
            }
            return false;
        }
        fd_ = fd;
        exists_ = true;
        return snapshot_->Size(fd, size_, error);
    }
    // Non-blocking, so that a fifo put in place of a diary file cannot hang the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            exists_ = false;
            size_ = 0;
            return true;
        }
        error = std::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Directories, fifos and devices are refused.
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    exists_ = true;
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RawFile::ReadAt(std::uint64_t offset, std::size_t n, std::string& out,
                     std::string& error) const
{
    out.clear();
    // A missing file, or an offset at or past the end, gives an empty result and reports success.
    if (fd_ < 0 || offset >= size_) {
        return true;
    }
    // Clamped to the end of the file: with a size of 100, an offset of 90 and n of 50, ten bytes
    // are read.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
    out.resize(want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t r =
            ::pread(fd_, out.data() + got, want - got, static_cast<off_t>(offset + got));
        // A read interrupted by a signal is retried.
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            error = std::strerror(errno);
            out.clear();
            return false;
        }
        if (r == 0) {
            break; // the file shrank meanwhile
        }
        got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return true;
}

} // namespace quilla::ctl
