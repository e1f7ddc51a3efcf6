/*
 * Wraps one file descriptor behind libsndfile's virtual I/O callbacks so the codec's output is
 * written, read and sized through this object. Each callback recovers the object from the
 * user-data pointer, retries on EINTR, loops over short transfers and records only the first
 * failing errno in m_errno. Create must succeed before the callbacks are used; the library then
 * drives Length, Seek, Read, Write and Tell. Once any write fails, later writes return 0 at once,
 * and Close finally reports whether any step along the way failed.
 */
#include "storage/voice/VoiceTargetFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::storage {
namespace {

VoiceTargetFile& Self(void* self)
{
    return *static_cast<VoiceTargetFile*>(self);
}

} // namespace

VoiceTargetFile::~VoiceTargetFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool VoiceTargetFile::Create(const std::string& path)
{
    m_errno = 0;
    do {
        // An open interrupted by a signal is retried; any other failure keeps its errno for
        // Errno().
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_errno = errno;
        return false;
    }
    // A file that was already there keeps its old mode through O_CREAT: a clip is private.
    if (::fchmod(m_fd, 0600) != 0) {
        Fail();
        return false;
    }
    return true;
}

bool VoiceTargetFile::Close()
{
    if (m_fd < 0) {
        return !Failed();
    }
    // The descriptor is cleared before closing, so a second Close or the destructor never closes
    // it again.
    const int fd = m_fd;
    m_fd = -1;
    // EINTR from close is not recorded as a failure, and an error kept from an earlier step wins
    // over one from closing.
    if (::close(fd) != 0 && errno != EINTR && m_errno == 0) {
        m_errno = errno;
    }
    return !Failed();
}

void VoiceTargetFile::Fail()
{
    if (m_errno == 0) {
        // EIO stands in when errno is 0, so that Failed() still turns true after a write that
        // returned 0 bytes.
        m_errno = errno != 0 ? errno : EIO;
    }
}

SF_VIRTUAL_IO& VoiceTargetFile::VirtualIo()
{
    // One table serves every instance; the object itself comes through the user-data pointer.
    static SF_VIRTUAL_IO io{&VoiceTargetFile::Length, &VoiceTargetFile::Seek,
                            &VoiceTargetFile::Read, &VoiceTargetFile::Write,
                            &VoiceTargetFile::Tell};
    return io;
}

sf_count_t VoiceTargetFile::Length(void* self)
{
    VoiceTargetFile& file = Self(self);
    struct stat st = {};
    if (::fstat(file.m_fd, &st) != 0) {
        file.Fail();
        return -1;
    }
    return st.st_size;
}

sf_count_t VoiceTargetFile::Seek(sf_count_t offset, int whence, void* self)
{
    VoiceTargetFile& file = Self(self);
    const off_t at = ::lseek(file.m_fd, offset, whence);
    if (at < 0) {
        file.Fail();
        return -1;
    }
    return at;
}

sf_count_t VoiceTargetFile::Read(void* buffer, sf_count_t count, void* self)
{
    VoiceTargetFile& file = Self(self);
    sf_count_t done = 0;
    // The loop ends at end of file (0) or on an error, so the library sees a short count.
    while (done < count) {
        const ssize_t got = ::read(file.m_fd, static_cast<char*>(buffer) + done,
                                   static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            file.Fail();
        }
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

sf_count_t VoiceTargetFile::Write(const void* buffer, sf_count_t count, void* self)
{
    VoiceTargetFile& file = Self(self);
    // Refusing all writes after the first failure keeps a later write from landing at a wrong
    // offset.
    if (file.Failed()) {
        return 0;
    }
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(file.m_fd, static_cast<const char*>(buffer) + done,
                                    static_cast<std::size_t>(count - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                // A write of 0 bytes is taken as a full disk, so Fail stores a non-zero error.
                errno = ENOSPC;
            }
            file.Fail();
            break;
        }
        done += put;
    }
    return done;
}

sf_count_t VoiceTargetFile::Tell(void* self)
{
    return Seek(0, SEEK_CUR, self);
}

} // namespace quilla::storage
