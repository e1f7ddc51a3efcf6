/*
 * Each overridden changing operation first asks Fail, which counts the operation and may fail it
 * before the real file system is touched. It then passes the real result through Done, which may
 * end the process right after the operation. A failure or a crash therefore lands on an exact
 * operation, counted from the last FailAt or CrashAfter.
 */
#include "FailingFileSystem.h"

#include <unistd.h>

bool FailingFileSystem::Fail(std::string& error)
{
    ++seen_;
    // Counting goes on after the failure, and seen_ equals failAt_ only once, so exactly one
    // operation fails; a failAt_ of 0 never fails.
    if (failAt_ != 0 && seen_ == failAt_) {
        failed_ = true;
        error = "No space left on device";
        return true;
    }
    return false;
}

bool FailingFileSystem::Done(bool result) const
{
    // The process stops after the real operation whether or not it succeeded. _exit skips
    // destructors, atexit handlers and stdio flushing, as a kill would.
    if (crashAfter_ != 0 && seen_ == crashAfter_) {
        ::_exit(kCrashStatus);
    }
    return result;
}

bool FailingFileSystem::WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                                std::string& error)
{
    // The && order keeps a failed operation from reaching the real file system.
    return !Fail(error) && Done(PosixFileSystem::WriteAt(fd, offset, buffer, n, error));
}

bool FailingFileSystem::Truncate(int fd, std::uint64_t size, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::Truncate(fd, size, error));
}

bool FailingFileSystem::Sync(int fd, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::Sync(fd, error));
}

int FailingFileSystem::CreateUnique(const std::string& dir, const std::string& prefix,
                                    const std::string& suffix, std::string& path,
                                    std::string& error)
{
    if (Fail(error)) {
        return -1;
    }
    const int fd = PosixFileSystem::CreateUnique(dir, prefix, suffix, path, error);
    // Only the crash check is wanted here; the descriptor or -1 from the real call is returned
    // unchanged.
    Done(fd >= 0);
    return fd;
}

bool FailingFileSystem::Rename(const std::string& from, const std::string& to, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::Rename(from, to, error));
}

bool FailingFileSystem::Remove(const std::string& path, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::Remove(path, error));
}

bool FailingFileSystem::Link(const std::string& from, const std::string& to, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::Link(from, to, error));
}

bool FailingFileSystem::SetMode(int fd, std::uint32_t mode, std::string& error)
{
    return !Fail(error) && Done(PosixFileSystem::SetMode(fd, mode, error));
}
