/*
 * Carries out the conversion's file steps with POSIX calls on file descriptors. Descriptor closes
 * its descriptor on every early return, while its Close method lets Write see a close that fails.
 * Every failure reports errno as text through Reason, so Reason is called straight after the
 * failing call, before anything else can change errno.
 */
#include "upgrader/ConversionFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace upgrader {

namespace {

std::string Reason()
{
    return std::strerror(errno);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    bool Close()
    {
        // fd_ is cleared before closing, so the destructor never closes the same number again,
        // even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

} // namespace

bool ConversionFiles::Read(const std::string& path, std::string& bytes, std::string& error)
{
    // Without O_NONBLOCK, opening a pipe nobody writes to would wait for ever.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = Reason();
        return false;
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0) {
        error = Reason();
        return false;
    }
    // The descriptor is checked after opening rather than the path before it, so the file that is
    // tested is the one that gets read.
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    // The message gives the bound in megabytes: kMaxFileBytes >> 20, which is 256.
    const auto tooLarge = [&error](std::uint64_t size) {
        error = "it is " + std::to_string(size) +
                " bytes long, more than any diary file (at most " +
                std::to_string(kMaxFileBytes >> 20) + " MB)";
        return false;
    };
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        return tooLarge(static_cast<std::uint64_t>(info.st_size));
    }
    bytes.clear();
    // st_size serves only as a hint for the reserve; the read loop decides where the file ends.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Reason();
            return false;
        }
        // read returns 0 only at the end of the file.
        if (got == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() > kMaxFileBytes) {
            return tooLarge(bytes.size());
        }
    }
}

bool ConversionFiles::Size(const std::string& path, std::uint64_t& size, std::string& error)
{
    struct stat info
    {
    };
    size = 0;
    if (::stat(path.c_str(), &info) != 0) {
        // A missing file is not a failure: size stays 0, as set above.
        if (errno == ENOENT) {
            return true;
        }
        error = Reason();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool ConversionFiles::Exists(const std::string& path)
{
    struct stat info
    {
    };
    // Any failure of stat counts as absent, not only a missing file.
    return ::stat(path.c_str(), &info) == 0;
}

bool ConversionFiles::Write(const std::string& path, const std::string& bytes,
                            const std::string& modeLike, std::string& error)
{
    // The mode 0600 applies only when the file is created; an existing file keeps its permission
    // bits unless modeLike supplies others.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        error = Reason();
        return false;
    }
    struct stat info
    {
    };
    // When modeLike is empty or cannot be stat'ed, this step is skipped without error; the mask
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    if (!modeLike.empty() && ::stat(modeLike.c_str(), &info) == 0 &&
        ::fchmod(fd.Get(), info.st_mode & 07777) != 0) {
        error = Reason();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked, so the loop resumes at done until every byte is
        // written.
        const ssize_t put = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Reason();
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    // fsync comes before close, so the bytes are on disk before Write reports success.
    if (::fsync(fd.Get()) != 0 || !fd.Close()) {
        error = Reason();
        return false;
    }
    return true;
}

bool ConversionFiles::Rename(const std::string& from, const std::string& to, std::string& error)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool ConversionFiles::Remove(const std::string& path, std::string& error)
{
    if (::unlink(path.c_str()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

bool ConversionFiles::SyncDirectory(const std::string& dir, std::string& error)
{
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // One message covers both steps, taken from the errno of whichever call failed.
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        error = Reason();
        return false;
    }
    return true;
}

ConversionFiles& ConversionFiles::Default()
{
    // The instance is built on first use and shared by every caller.
    static ConversionFiles files;
    return files;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For example, "/a/b.qli" gives "/a", "/b.qli" gives "/", and "b.qli" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace upgrader
