#pragma once

// quillactl as a function: the arguments in, the exit status out, every word written to the
// given streams. main() only hands over the process's own streams and password source.

#include "quillactl/PasswordSource.h"

#include <ostream>
#include <string>
#include <vector>

namespace quilla::ctl {

class CtlApp
{
public:
    CtlApp(std::ostream& out, std::ostream& err, PasswordSource& passwords)
        : out_(out), err_(err), passwords_(passwords)
    {
    }

    // `args` are the arguments after the program name.
    int Run(const std::vector<std::string>& args);

private:
    std::ostream& out_;
    std::ostream& err_;
    PasswordSource& passwords_;
};

} // namespace quilla::ctl
