#pragma once

// The exit statuses of quillactl; scripts rely on them, so they never change meaning.

namespace quilla::ctl {

enum ExitCode : int {
    kExitOk = 0,
    kExitProblems = 1,      // check found problems, or not everything could be read or written
    kExitUsage = 2,         // bad command line
    kExitWrongPassword = 3, // the password does not open the diary
    kExitNoDiary = 4,       // the diary is missing or its index cannot be read
};

} // namespace quilla::ctl
