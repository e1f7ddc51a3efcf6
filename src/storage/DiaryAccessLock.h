#pragma once

// Readers outside the program (quillactl) and the engine's writers agree through an advisory
// lock on the diary's companion folder: a reader holds it shared while it reads one state of
// the diary, the engine holds it exclusive for the moment of one change (an entry added, a
// table rewritten, a password change). The folder itself is locked, so nothing is created for
// it and a read-only reader can take it too.
//
// The lock is a courtesy, never a reason to fail: a folder that cannot be opened or locked, or
// a wait that runs out, leaves the object holding nothing, and the reader's own check for a
// changing diary still stands. Within one process the lock is taken once per folder and
// counted, so nested changes and several storage objects share it. It is never held across
// user input: a Pause lets go of every lock the process holds while a message waits.

#include <chrono>
#include <string>

namespace quilla::storage {

class DiaryAccessLock
{
public:
    enum class Mode { Shared, Exclusive };
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    DiaryAccessLock(std::string folder, Mode mode, std::chrono::milliseconds wait = kDefaultWait);
    ~DiaryAccessLock();
    DiaryAccessLock(const DiaryAccessLock&) = delete;
    DiaryAccessLock& operator=(const DiaryAccessLock&) = delete;

    bool Held() const { return held_; }

    // Lets go of every diary lock of this process while it lives, and takes them again after.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

private:
    std::string folder_;
    bool held_ = false;
};

} // namespace quilla::storage
