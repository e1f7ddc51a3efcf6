#pragma once

#include "storage/FileSystem.h"

#include <string>

// The real file system, except that the Nth changing operation (write, truncate, sync, create,
// rename, remove, link, chmod) fails as a full disk would. Reads never fail.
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
    bool Failed() const { return failed_; }
    int Seen() const { return seen_; }

    bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n, std::string& error) override;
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

    int failAt_ = 0;
    int seen_ = 0;
    bool failed_ = false;
};
