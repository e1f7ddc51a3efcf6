/*
 * Wraps a non-blocking exclusive flock on the folder's own directory descriptor. Acquire keeps
 * that descriptor open while the lock is held; Release or the destructor closes it, and with it
 * the lock. HeldElsewhere probes with a descriptor of its own.
 */
#include "backup/PlacementLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quilla::backup {

PlacementLock::PlacementLock(std::string folder) : folder_(std::move(folder))
{
}

PlacementLock::~PlacementLock()
{
    Release();
}

bool PlacementLock::Acquire(std::string& error)
{
    // A repeated Acquire on the same object returns true without locking again.
    if (held_) {
        return true;
    }
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true; // the folder's own errors are reported by the steps that use it
    }
    // Only EWOULDBLOCK means another holder; any other flock failure returns true with no lock
    // held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (busy) {
            error = "another backup, restore or import is writing into " + folder_ +
                    "; try again when it has finished";
            return false;
        }
        return true;
    }
    fd_ = fd;
    held_ = true;
    return true;
}

bool PlacementLock::HeldElsewhere(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // flock locks belong to the open descriptor, so this fresh descriptor conflicts even with a
    // lock held by another object in this process.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // lets go of it again when it was free
    return busy;
}

void PlacementLock::Release()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    held_ = false;
}

} // namespace quilla::backup
