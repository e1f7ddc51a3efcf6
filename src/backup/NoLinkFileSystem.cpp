/*
 * A PosixFileSystem whose Open accepts only read-only opens of regular files, reached without
 * following a symbolic link in the last path element. Its Exists uses lstat, so a dangling link
 * still counts as present.
 */
#include "backup/NoLinkFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::backup {

bool NoLinkFileSystem::PlainOrMissing(const std::string& path, std::string& why)
{
    struct stat st
    {
    };
    // A missing file is acceptable; any other lstat failure gives false.
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT;
    }
    if (S_ISLNK(st.st_mode)) {
        why = "is a link to another file; a backup holds only plain files";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    return true;
}

int NoLinkFileSystem::Open(const std::string& path, OpenMode mode, std::string& error)
{
    // Any writing mode is refused, with the text for a read-only file system.
    if (mode != OpenMode::ReadOnly) {
        error = std::strerror(EROFS);
        return -1;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. It is cleared below once the
    // file is known to be regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link to another file; a backup holds only plain files"
                               : std::strerror(errno);
        return -1;
    }
    struct stat st
    {
    };
    // fstat checks the file that was actually opened, not whatever the name points to afterwards.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool NoLinkFileSystem::Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace quilla::backup
