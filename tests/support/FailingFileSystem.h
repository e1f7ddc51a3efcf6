#pragma once

#include "storage/FileSystem.h"

#include <string>

// The real file system, except that the Nth changing operation (write, truncate, sync, create,
// rename, remove, link, chmod) fails as a full disk would, or that the process stops dead right
// after it, as a crash or kill -9 would stop it. Reads never fail.
class FailingFileSystem : public quilla::storage::PosixFileSystem
{
public:
    // 0 never fails; n fails the n-th changing operation from now on, once.
    void FailAt(int n)
    {
        failAt_ = n;
        seen_ = 0;
        failed_ = false;
    }
    // 0 never; n ends the process with kCrashStatus (no unwinding, nothing flushed) right after
    // the n-th changing operation from now on was done. For a forked child.
    void CrashAfter(int n)
    {
        crashAfter_ = n;
        failAt_ = 0;
        seen_ = 0;
        failed_ = false;
    }
    static constexpr int kCrashStatus = 86;
    bool Failed() const { return failed_; }
    int Seen() const { return seen_; }

    bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                 std::string& error) override;
    bool Truncate(int fd, std::uint64_t size, std::string& error) override;
    bool Sync(int fd, std::string& error) override;
    int CreateUnique(const std::string& dir, const std::string& prefix, const std::string& suffix,
                     std::string& path, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool Link(const std::string& from, const std::string& to, std::string& error) override;
    bool SetMode(int fd, std::uint32_t mode, std::string& error) override;

private:
    bool Fail(std::string& error);
    // Passes the result of a done operation on, unless the process is to stop here.
    bool Done(bool result) const;

    int failAt_ = 0;
    int crashAfter_ = 0;
    int seen_ = 0;
    bool failed_ = false;
};
