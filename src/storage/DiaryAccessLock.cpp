/*
 * Keeps one reference-counted advisory flock per diary folder and process, taken on a descriptor
 * of the directory itself. A table keyed by folder path, guarded by one mutex, records each
 * folder's descriptor, mode, count of live lock objects and owning process. Nested locks share the
 * descriptor, and an exclusive request upgrades a shared hold. Pause lets go of every owned lock
 * until the outermost Pause ends; a forked child discards the parent's entries.
 */
#include "storage/DiaryAccessLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace quilla::storage {

namespace {

struct Holding
{
    int fd = -1;
    DiaryAccessLock::Mode mode = DiaryAccessLock::Mode::Shared;
    // The number of live DiaryAccessLock objects sharing this entry; the descriptor is closed when
    // it reaches zero.
    int count = 0;
    pid_t owner = 0; // a forked child inherits the table, not the locks' ownership
};

std::mutex& TableMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, Holding>& Table()
{
    static std::map<std::string, Holding> table;
    return table;
}

int Operation(DiaryAccessLock::Mode mode)
{
    return mode == DiaryAccessLock::Mode::Exclusive ? LOCK_EX : LOCK_SH;
}

// Polls rather than blocks, so that a holder that never lets go costs a bounded wait.
bool LockWithin(int fd, DiaryAccessLock::Mode mode, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Waits of 1, 2, 4 and then 8 ms mean a 50 ms limit allows about ten attempts.
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd, Operation(mode) | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false; // a file system without locks
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
    return true;
}

int& PauseDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

DiaryAccessLock::DiaryAccessLock(std::string folder, Mode mode, std::chrono::milliseconds wait)
    : folder_(std::move(folder))
{
    if (folder_.empty()) {
        return;
    }
    // The mutex stays held through any wait in LockWithin, so other threads taking or releasing
    // locks wait as well.
    const std::lock_guard<std::mutex> guard(TableMutex());
    auto& table = Table();
    auto found = table.find(folder_);
    if (found != table.end() && found->second.owner != ::getpid()) {
        // The parent's lock: its descriptor is shared with the parent, so it is only closed.
        ::close(found->second.fd);
        table.erase(found);
        found = table.end();
    }
    if (found != table.end()) {
        Holding& h = found->second;
        // If the upgrade fails, this object holds nothing, but the existing shared hold and its
        // count are untouched. A shared request on an exclusive hold leaves it exclusive.
        if (mode == Mode::Exclusive && h.mode == Mode::Shared) {
            if (!LockWithin(h.fd, Mode::Exclusive, wait)) {
                return;
            }
            h.mode = Mode::Exclusive;
        }
        ++h.count;
        held_ = true;
        return;
    }
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // While a Pause is active, the entry is recorded without taking the flock, and the end of the
    // outermost Pause locks it with the others.
    if (PauseDepth() == 0 && !LockWithin(fd, mode, wait)) {
        ::close(fd);
        return;
    }
    table[folder_] = Holding{fd, mode, 1, ::getpid()};
    held_ = true;
}

// Only a counted object releases anything, and only in the owning process; in a forked child an
// inherited object does nothing.
DiaryAccessLock::~DiaryAccessLock()
{
    if (!held_) {
        return;
    }
    const std::lock_guard<std::mutex> guard(TableMutex());
    auto& table = Table();
    const auto found = table.find(folder_);
    if (found == table.end() || found->second.owner != ::getpid()) {
        return;
    }
    if (--found->second.count == 0) {
        ::close(found->second.fd); // lets go of the lock
        table.erase(found);
    }
}

// Only the first of nested pauses unlocks, and the entries and their counts are kept.
DiaryAccessLock::Pause::Pause()
{
    const std::lock_guard<std::mutex> guard(TableMutex());
    if (PauseDepth()++ > 0) {
        return;
    }
    for (auto& [folder, h] : Table()) {
        if (h.owner == ::getpid()) {
            ::flock(h.fd, LOCK_UN);
        }
    }
}

// The last Pause to end relocks each owned entry in its recorded mode; a failed relock is not
// reported.
DiaryAccessLock::Pause::~Pause()
{
    const std::lock_guard<std::mutex> guard(TableMutex());
    if (--PauseDepth() > 0) {
        return;
    }
    for (auto& [folder, h] : Table()) {
        if (h.owner == ::getpid()) {
            LockWithin(h.fd, h.mode, kDefaultWait);
        }
    }
}

} // namespace quilla::storage
