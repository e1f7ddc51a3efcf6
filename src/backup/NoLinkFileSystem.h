#pragma once

// Reads a backup the way it lies, never through a symbolic link and never from anything but a
// regular file: a backup folder made by somebody else may link a "pad file" to a secret of the
// user's, or put a pipe where a file belongs. Such a file fails to open with the reason.

#include "storage/FileSystem.h"

namespace quilla::backup {

class NoLinkFileSystem : public quilla::storage::PosixFileSystem
{
public:
    int Open(const std::string& path, OpenMode mode, std::string& error) override;
    // True for anything with that name, a link included (it is not followed).
    bool Exists(const std::string& path) override;

    // False (with the reason) when `path` is a link or not a regular file; true when it is one
    // or is not there.
    static bool PlainOrMissing(const std::string& path, std::string& why);
};

} // namespace quilla::backup
