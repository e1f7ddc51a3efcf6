/*
 * Implements the storage FileSystem calls on POSIX. A failure returns false or -1 and puts the
 * strerror text in error. Interrupted calls are retried in Open, ReadAt and WriteAt, and ReadAt
 * and WriteAt use pread and pwrite, so no file offset is shared between callers. Default hands out
 * one static PosixFileSystem for the whole process.
 */
#include "files/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quilla::storage {
namespace {

// Must be called right after the failing call, before anything else can change errno.
std::string Reason()
{
    return std::strerror(errno);
}

} // namespace

FileSystem& FileSystem::Default()
{
    static PosixFileSystem fs;
    return fs;
}

// Examples: "a/b/c" gives "a/b", "/x" gives "/", "x" gives ".".
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

int PosixFileSystem::Open(const std::string& path, OpenMode mode, std::string& error)
{
    int fd = -1;
    // Non-blocking, so that a named pipe put where a diary file belongs cannot hang the open.
    do {
        if (mode == OpenMode::ReadOnly) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } else {
            // In write mode a missing file is created, readable and writable by its owner only.
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
        }
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = Reason();
        return fd;
    }
    struct stat st
    {
    };
    // Anything other than a regular file is closed and rejected with -1 and a fixed message.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "It is not a regular file.";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool PosixFileSystem::Close(int fd, std::string& error)
{
    // A close interrupted by a signal counts as success and is not retried.
    if (::close(fd) != 0 && errno != EINTR) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::Size(int fd, std::uint64_t& size, std::string& error)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        error = Reason();
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool PosixFileSystem::ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n,
                             std::size_t& got, std::string& error)
{
    got = 0;
    auto* out = static_cast<char*>(buffer);
    // Short reads are looped over. End of file stops the loop and still returns true with got
    // below n: asking for 10 bytes at offset 95 of a 100-byte file gives got 5.
    while (got < n) {
        const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Reason();
            return false;
        }
        if (r == 0) {
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

bool PosixFileSystem::WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                              std::string& error)
{
    std::size_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    // pwrite may write less than asked, so the loop continues from where it stopped.
    while (done < n) {
        const ssize_t w = ::pwrite(fd, in + done, n - done, static_cast<off_t>(offset + done));
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Reason();
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool PosixFileSystem::Truncate(int fd, std::uint64_t size, std::string& error)
{
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::Sync(int fd, std::string& error)
{
    if (::fsync(fd) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

int PosixFileSystem::CreateUnique(const std::string& dir, const std::string& prefix,
                                  const std::string& suffix, std::string& path, std::string& error)
{
    // mkostemps replaces the six X characters, which sit just before the suffix: dir "/d", prefix
    // "t" and suffix ".tmp" give "/d/tXXXXXX.tmp".
    std::string pattern = dir + "/" + prefix + "XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = Reason();
        return -1;
    }
    // The name buffer now holds the generated name, which is returned in path.
    path.assign(name.data());
    return fd;
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to, std::string& error)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::Remove(const std::string& path, std::string& error)
{
    if (::unlink(path.c_str()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::Link(const std::string& from, const std::string& to, std::string& error)
{
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::MakeDirectory(const std::string& path, std::string& error)
{
    // An already existing path counts as success.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::SyncDirectory(const std::string& dir, std::string& error)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason();
        return false;
    }
    // Some file systems refuse fsync on directories; the rename is done either way.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = Reason();
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool PosixFileSystem::Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::Mode(const std::string& path, std::uint32_t& mode)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    return true;
}

bool PosixFileSystem::SetMode(int fd, std::uint32_t mode, std::string& error)
{
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool PosixFileSystem::List(const std::string& dir, std::vector<std::string>& names,
                           std::string& error)
{
    // names is cleared first, so it stays empty when the folder cannot be opened.
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        error = Reason();
        return false;
    }
    // Names come back in readdir's order, which is unspecified, without "." and "..".
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(d);
    return true;
}

} // namespace quilla::storage
