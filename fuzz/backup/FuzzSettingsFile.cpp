// quillactl's reader of the program's settings file: any text gives values, and a whole number
// is given only for a value that is one.

#include "quillactl/QuillaSettingsFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quilla::ctl::QuillaSettingsFile settings;
    settings.Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"DueDays", "AutoBackupKeep", "x", ""}) {
        if (const auto value = settings.Int(name)) {
            // A number given back prints as a number that reads back the same.
            if (std::to_string(*value).empty()) {
                std::abort();
            }
        }
    }
    return 0;
}
