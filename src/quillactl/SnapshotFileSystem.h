#pragma once

// The diary as one state in time, for readers that run while Quilla may be writing. Every file
// is opened once, the first time it is asked for, and all later opens share that descriptor and
// the size it had then. Unchanged() then tells whether every file looked at is still the same
// file with the same size and times: if so, everything read belonged to one state of the diary.
// Everything that would change a file fails.

#include "storage/FileSystem.h"

#include <map>
#include <string>
#include <sys/stat.h>

namespace quilla::ctl {

class SnapshotFileSystem : public quilla::storage::PosixFileSystem
{
public:
    SnapshotFileSystem() = default;
    ~SnapshotFileSystem() override;
    SnapshotFileSystem(const SnapshotFileSystem&) = delete;
    SnapshotFileSystem& operator=(const SnapshotFileSystem&) = delete;

    int Open(const std::string& path, OpenMode mode, std::string& error) override;
    bool Close(int fd, std::string& error) override;
    bool Size(int fd, std::uint64_t& size, std::string& error) override;
    bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got,
                std::string& error) override;
    bool Exists(const std::string& path) override;

    bool WriteAt(int, std::uint64_t, const void*, std::size_t, std::string& error) override;
    bool Truncate(int, std::uint64_t, std::string& error) override;
    bool Sync(int, std::string& error) override;
    int CreateUnique(const std::string&, const std::string&, const std::string&, std::string&,
                     std::string& error) override;
    bool Rename(const std::string&, const std::string&, std::string& error) override;
    bool Remove(const std::string&, std::string& error) override;
    bool Link(const std::string&, const std::string&, std::string& error) override;
    bool MakeDirectory(const std::string&, std::string& error) override;
    bool SetMode(int, std::uint32_t, std::string& error) override;

    // True when every file looked at is unchanged; otherwise `changed` names one that changed.
    bool Unchanged(std::string& changed) const;

    // The snapshot that RawFile opens go through while a SnapshotScope is alive.
    static SnapshotFileSystem* Active();

private:
    struct Seen
    {
        int fd = -1; // -1: missing, or could not be opened (then `error`)
        bool exists = false;
        std::string error;
        struct stat st
        {
        };
    };
    Seen& Look(const std::string& path);

    std::map<std::string, Seen> seen_;
    std::map<int, std::string> handedOut_; // descriptor given to a caller -> path

    friend class SnapshotScope;
    static SnapshotFileSystem* active_;
};

class SnapshotScope
{
public:
    explicit SnapshotScope(SnapshotFileSystem& fs) : previous_(SnapshotFileSystem::active_)
    {
        SnapshotFileSystem::active_ = &fs;
    }
    ~SnapshotScope() { SnapshotFileSystem::active_ = previous_; }
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;

private:
    SnapshotFileSystem* previous_;
};

} // namespace quilla::ctl
