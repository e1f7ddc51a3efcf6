#pragma once

// The converter without its window, for users with several old diaries and for scripts:
//   quilla-upgrader --convert DIARY.qli [DIARY.qli ...]
//   quilla-upgrader --check DIARY.qli [DIARY.qli ...]
// One line per diary on the output. --convert ends with 0 only when every diary was converted;
// --check ends with 0 only when every diary needs converting, 1 when one does not (already
// converted), 2 when one cannot be converted. A wrong command line ends with 64.

#include "upgrader/ConversionFiles.h"

#include <ostream>
#include <string>
#include <vector>

namespace upgrader {

class UpgraderCommandLine
{
public:
    static constexpr int kUsageError = 64;

    // True when the arguments ask for the window (there are none).
    static bool WantsWindow(const std::vector<std::string>& args) { return args.empty(); }

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   ConversionFiles& files = ConversionFiles::Default());

    static const char* Usage();
};

} // namespace upgrader
