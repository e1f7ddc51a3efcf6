#pragma once

// Replaces a file in one step: the new contents go to a private temporary file beside it,
// which is flushed to disk and renamed over the target. On failure the target is untouched
// and no temporary file is left behind.

#include <string>
#include <string_view>

namespace quilla::ctl {

class AtomicFile
{
public:
    // The file ends up readable and writable by its owner only (0600).
    static bool Write(const std::string& path, std::string_view contents, std::string& error);
};

} // namespace quilla::ctl
