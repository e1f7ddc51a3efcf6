#pragma once

// Keeps two processes from placing copies into one folder at the same time (an automatic
// backup at closing and a `quillactl backup` started by hand, say): the second would clear
// the first one's half-written staging folder and could switch in a mix of both. An advisory
// lock on the folder itself, so no file is left behind; held from the preparation to the
// switch, and gone with the process when it is killed.

#include <string>

namespace quilla::backup {

class PlacementLock
{
public:
    explicit PlacementLock(std::string folder);
    ~PlacementLock();
    PlacementLock(const PlacementLock&) = delete;
    PlacementLock& operator=(const PlacementLock&) = delete;

    // Takes the lock without waiting. False (with the reason) only when another process holds
    // it: a file system that cannot lock at all is not a reason to refuse a backup.
    bool Acquire(std::string& error);
    void Release();

    // True while another process (or another object of this one) holds the folder's lock: a
    // copy is being written there, and nothing of it may be touched.
    static bool HeldElsewhere(const std::string& folder);

private:
    std::string folder_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace quilla::backup
