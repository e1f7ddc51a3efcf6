#pragma once

// The file operations the storage uses, behind one seam so that tests can make any of them
// fail. Every call returns success or failure and, on failure, a reason in words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quilla::storage {

class FileSystem
{
public:
    enum class OpenMode {
        ReadWriteCreate, // create empty if missing, never truncate
        ReadOnly,        // fail if missing
    };

    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, OpenMode mode, std::string& error) = 0;
    virtual bool Close(int fd, std::string& error) = 0;
    virtual bool Size(int fd, std::uint64_t& size, std::string& error) = 0;
    // Reads up to `n` bytes at `offset`; `got` may be short at the end of the file.
    virtual bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got,
                        std::string& error) = 0;
    // Writes all `n` bytes at `offset`, or fails.
    virtual bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                         std::string& error) = 0;
    virtual bool Truncate(int fd, std::uint64_t size, std::string& error) = 0;
    virtual bool Sync(int fd, std::string& error) = 0;
    // Creates a new file with a unique name "<dir>/<prefix>XXXXXX<suffix>", readable by the
    // user only, and returns its descriptor and name.
    virtual int CreateUnique(const std::string& dir, const std::string& prefix,
                             const std::string& suffix, std::string& path, std::string& error) = 0;
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool Remove(const std::string& path, std::string& error) = 0;
    // A second name for an existing file (used to keep the old file while replacing it).
    virtual bool Link(const std::string& from, const std::string& to, std::string& error) = 0;
    // Creates a directory readable by the user only; succeeds when it already exists.
    virtual bool MakeDirectory(const std::string& path, std::string& error) = 0;
    virtual bool SyncDirectory(const std::string& dir, std::string& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The file's permission bits, so that a replacement keeps them.
    virtual bool Mode(const std::string& path, std::uint32_t& mode) = 0;
    virtual bool SetMode(int fd, std::uint32_t mode, std::string& error) = 0;
    // The names (not paths) of the entries of a directory, "." and ".." left out.
    virtual bool List(const std::string& dir, std::vector<std::string>& names,
                      std::string& error) = 0;

    static FileSystem& Default();
};

// The real thing, on POSIX calls.
class PosixFileSystem : public FileSystem
{
public:
    int Open(const std::string& path, OpenMode mode, std::string& error) override;
    bool Close(int fd, std::string& error) override;
    bool Size(int fd, std::uint64_t& size, std::string& error) override;
    bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got,
                std::string& error) override;
    bool WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t n,
                 std::string& error) override;
    bool Truncate(int fd, std::uint64_t size, std::string& error) override;
    bool Sync(int fd, std::string& error) override;
    int CreateUnique(const std::string& dir, const std::string& prefix, const std::string& suffix,
                     std::string& path, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool Link(const std::string& from, const std::string& to, std::string& error) override;
    bool MakeDirectory(const std::string& path, std::string& error) override;
    bool SyncDirectory(const std::string& dir, std::string& error) override;
    bool Exists(const std::string& path) override;
    bool Mode(const std::string& path, std::uint32_t& mode) override;
    bool SetMode(int fd, std::uint32_t mode, std::string& error) override;
    bool List(const std::string& dir, std::vector<std::string>& names, std::string& error) override;
};

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

} // namespace quilla::storage
