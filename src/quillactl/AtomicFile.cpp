/*
 * Replaces a whole file through a temporary sibling. mkstemp makes the sibling in the target's
 * folder, WriteAll fills it, fsync and close make the bytes durable, and rename swaps it in. The
 * fail lambda undoes a failed step: it closes the descriptor if still open and unlinks the
 * temporary name.
 */
#include "quillactl/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::ctl {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/", and "b.txt" gives ".".
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view contents, std::string& error)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped and
        // retries calls cut short by a signal.
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string& error)
{
    const std::string dir = DirectoryOf(path);
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system; the leading dot hides it from plain listings.
    std::string temp = dir + "/." + NameOf(path) + ".XXXXXX";
    // mkstemp creates the file with mode 0600 and never reuses an existing name.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& reason) {
        error = reason;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return false;
    };
    // Sets the mode on the descriptor itself, which the umask does not affect.
    if (::fchmod(fd, 0600) != 0) {
        return fail(std::strerror(errno));
    }
    if (!WriteAll(fd, contents, error)) {
        return fail(error);
    }
    if (::fsync(fd) != 0) {
        return fail(std::strerror(errno));
    }
    const int closing = fd;
    // fd is cleared before close, so fail does not close it a second time when close reports an
    // error.
    fd = -1;
    if (::close(closing) != 0) {
        return fail(std::strerror(errno));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail(std::strerror(errno));
    }
    // The new name reaches the disk with the folder.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not fail the write; the rename has already
    // happened.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace quilla::ctl
