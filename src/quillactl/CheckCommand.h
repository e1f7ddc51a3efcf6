#pragma once

// quillactl check: every problem of the diary, one line each, and a closing summary.

#include "quillactl/DiaryLocation.h"

#include <ostream>

namespace quilla::ctl {

class CheckCommand
{
public:
    // Returns 0 when the diary is sound, 1 when problems were found.
    static int Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err);
};

} // namespace quilla::ctl
