#pragma once

// quillactl info: how much the diary holds and how large its files are.

#include "quillactl/DiaryLocation.h"

#include <ostream>

namespace quilla::ctl {

class InfoCommand
{
public:
    // Returns the exit status: 0, or 1 when a file of the diary could not be read, texts are
    // missing or a password change or compaction was cut short.
    static int Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err);

private:
    static int Attempt(const DiaryLocation& diary, quilla::storage::FileSystem& fs,
                       std::ostream& out, std::ostream& err);
};

} // namespace quilla::ctl
