/*
 * Implements the snapshot. Look opens and stats each path once and keeps the result in seen_. Open
 * hands out duplicates of that cached descriptor and records them in handedOut_, so Size and
 * ReadAt can cap every read at the size seen at the first look. Unchanged compares each cached
 * entry with a fresh stat of the path and an fstat of the kept descriptor. Every call that would
 * write, create, rename or remove fails with the text for EROFS.
 */
#include "quillactl/SnapshotFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quilla::ctl {

SnapshotFileSystem* SnapshotFileSystem::active_ = nullptr;

namespace {

// Sets error to the system's text for a read-only file system and returns false, so the refusing
// methods can return its result directly.
bool ReadOnlyRefusal(std::string& error)
{
    error = std::strerror(EROFS);
    return false;
}

// Compares size and modification and change times to the nanosecond. A write that keeps the size
// still moves mtime or ctime.
bool SameTimes(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether a failed open or stat still says the name is there (unreadable, a loop of links):
// the same answer both times, so that an unreadable file never looks like a changing one.
bool ThereDespite(int error)
{
    return error != ENOENT && error != ENOTDIR;
}

} // namespace

SnapshotFileSystem* SnapshotFileSystem::Active()
{
    return active_;
}

// Closes the duplicates still handed out and the cached originals, so a descriptor from Open
// cannot be used after the snapshot is gone.
SnapshotFileSystem::~SnapshotFileSystem()
{
    for (const auto& [fd, path] : handedOut_) {
        ::close(fd);
    }
    for (const auto& [path, seen] : seen_) {
        if (seen.fd >= 0) {
            ::close(seen.fd);
        }
    }
}

// The first look decides a path's Seen for the life of the snapshot, failures included. A path
// that could not be opened is not tried again, so later opens get the same error.
SnapshotFileSystem::Seen& SnapshotFileSystem::Look(const std::string& path)
{
    const auto found = seen_.find(path);
    if (found != seen_.end()) {
        return found->second;
    }
    Seen& seen = seen_[path];
    // Non-blocking, so that a named pipe put where a diary file belongs cannot hang the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        seen.exists = ThereDespite(errno);
        seen.error = std::strerror(errno);
        if (!seen.exists) {
            seen.st = {};
        }
        return seen;
    }
    seen.exists = true;
    if (::fstat(fd, &seen.st) != 0) {
        seen.error = std::strerror(errno);
        ::close(fd);
        return seen;
    }
    // Only a regular file keeps its descriptor. A directory or device counts as existing but
    // cannot be opened.
    if (!S_ISREG(seen.st.st_mode)) {
        seen.error = "It is not a regular file.";
        ::close(fd);
        return seen;
    }
    seen.fd = fd;
    return seen;
}

int SnapshotFileSystem::Open(const std::string& path, OpenMode mode, std::string& error)
{
    if (mode != OpenMode::ReadOnly) {
        ReadOnlyRefusal(error);
        return -1;
    }
    const Seen& seen = Look(path);
    if (seen.fd < 0) {
        error = seen.error;
        return -1;
    }
    // Each caller gets its own duplicate, so closing it leaves the cached descriptor open for
    // later opens of the same path.
    const int fd = ::fcntl(seen.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    handedOut_[fd] = path;
    return fd;
}

bool SnapshotFileSystem::Close(int fd, std::string& error)
{
    handedOut_.erase(fd);
    return PosixFileSystem::Close(fd, error);
}

bool SnapshotFileSystem::Size(int fd, std::uint64_t& size, std::string& error)
{
    const auto found = handedOut_.find(fd);
    if (found == handedOut_.end()) {
        // Descriptors that did not come from this snapshot get the real size.
        return PosixFileSystem::Size(fd, size, error);
    }
    size = static_cast<std::uint64_t>(seen_[found->second].st.st_size);
    return true;
}

bool SnapshotFileSystem::ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n,
                                std::size_t& got, std::string& error)
{
    std::uint64_t size = 0;
    if (!Size(fd, size, error)) {
        return false;
    }
    // Bytes appended after the file was first opened belong to a later state.
    got = 0;
    // With a recorded size of 100, a read of 50 bytes at offset 80 is cut to 20 bytes. Any read at
    // 100 or beyond succeeds with 0 bytes.
    if (offset >= size) {
        return true;
    }
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset));
    return PosixFileSystem::ReadAt(fd, offset, buffer, n, got, error);
}

bool SnapshotFileSystem::Exists(const std::string& path)
{
    return Look(path).exists;
}

bool SnapshotFileSystem::Unchanged(std::string& changed) const
{
    for (const auto& [path, seen] : seen_) {
        struct stat now
        {
        };
        // A failed stat counts as existing under the same rule Look used, so a name that was
        // unreadable then and is unreadable now compares equal.
        const bool existsNow = ::stat(path.c_str(), &now) == 0 || ThereDespite(errno);
        bool same = existsNow == seen.exists;
        if (same && seen.fd >= 0) {
            struct stat still
            {
            };
            // For an opened file, the path must still name the same device and inode with the same
            // size and times. The descriptor held since the first look must also still report the
            // same size and times.
            same = now.st_dev == seen.st.st_dev && now.st_ino == seen.st.st_ino &&
                   SameTimes(now, seen.st) && ::fstat(seen.fd, &still) == 0 &&
                   SameTimes(still, seen.st);
        }
        if (!same) {
            changed = path;
            return false;
        }
    }
    return true;
}

// Every changing operation refuses, whatever descriptor or path it gets.
bool SnapshotFileSystem::WriteAt(int, std::uint64_t, const void*, std::size_t, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::Truncate(int, std::uint64_t, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::Sync(int, std::string& error)
{
    return ReadOnlyRefusal(error);
}

int SnapshotFileSystem::CreateUnique(const std::string&, const std::string&, const std::string&,
                                     std::string&, std::string& error)
{
    ReadOnlyRefusal(error);
    return -1;
}

bool SnapshotFileSystem::Rename(const std::string&, const std::string&, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::Remove(const std::string&, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::Link(const std::string&, const std::string&, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::MakeDirectory(const std::string&, std::string& error)
{
    return ReadOnlyRefusal(error);
}

bool SnapshotFileSystem::SetMode(int, std::uint32_t, std::string& error)
{
    return ReadOnlyRefusal(error);
}

} // namespace quilla::ctl
