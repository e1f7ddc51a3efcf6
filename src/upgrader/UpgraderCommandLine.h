#pragma once

// The converter without its window, for users with several old diaries and for scripts:
//   quilla-upgrader --convert DIARY.qli [DIARY.qli ...]
//   quilla-upgrader --check DIARY.qli [DIARY.qli ...]
// One line per diary on the output. Both end with the same statuses (the worst over all the
// diaries named): 0 every diary was converted (--convert) or can be (--check), 1 one is in the
// current format already, 2 one is not a diary of versions 3.0x, cannot be read or failed to
// convert, 64 a wrong command line.

#include "upgrader/ConversionFiles.h"

#include <ostream>
#include <string>
#include <vector>

namespace upgrader {

class UpgraderCommandLine
{
public:
    static constexpr int kAllConvertible = 0;
    static constexpr int kAlreadyConverted = 1;
    static constexpr int kNotConvertible = 2;
    static constexpr int kUsageError = 64;

    // True when the arguments ask for the window (there are none).
    static bool WantsWindow(const std::vector<std::string>& args) { return args.empty(); }

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   ConversionFiles& files = ConversionFiles::Default());

    static const char* Usage();
    static const char* Version();
};

} // namespace upgrader
