#pragma once

// Runs a read of a diary until everything it read belonged to one state of the diary: Quilla
// may add, sort, compact or change the password meanwhile, replacing files under the reader.
// Each attempt reads through a fresh SnapshotFileSystem; its words are kept back and only those
// of an attempt that saw no change are passed on.

#include "quillactl/DiaryLocation.h"
#include "storage/FileSystem.h"

#include <functional>
#include <ostream>

namespace quilla::ctl {

class ConsistentRead
{
public:
    static constexpr int kAttempts = 6;

    // `attempt` reads through the file system it is given and writes to the streams given;
    // it may run several times. Returns its exit status, or kExitProblems with a message on
    // `err` when the diary changed during every attempt (`gaveUp` then true).
    using Attempt =
        std::function<int(quilla::storage::FileSystem& fs, std::ostream& out, std::ostream& err)>;
    static int Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err,
                   const Attempt& attempt, bool* gaveUp = nullptr);

    // Said by every command that finds the journal of a cut-short password change or compaction.
    static std::string InterruptedSwitchMessage(const CDiaryDatabase& db);
};

} // namespace quilla::ctl
