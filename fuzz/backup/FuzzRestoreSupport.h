#pragma once

// A scratch folder per process for restores from fuzzed backups, and the checks every such
// restore must pass: a refused or failed restore leaves nothing behind, a restore that worked
// leaves exactly the diary's index file and folder, and nothing is ever written outside the
// destination.

#include "backup/BackupRestore.h"

#include <string>

class FuzzRestoreScene
{
public:
    static FuzzRestoreScene& Instance();
    // Empties the scene: the source folder and the destination.
    void Reset();
    const std::string& Source() const { return source_; }
    const std::string& Destination() const { return dest_; }
    // Restores `backup` into the destination (as "Copy", or the backup's own name when
    // `ownName`) and aborts when a rule above is broken.
    void RestoreAndCheck(const std::string& backup, const std::string& passphrase, bool ownName,
                         bool partial);

private:
    FuzzRestoreScene();
    ~FuzzRestoreScene();
    std::string root_;
    std::string source_;
    std::string dest_;
};
