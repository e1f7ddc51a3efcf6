#pragma once

// Whether a text may be a diary's name in a backup or a restore: the name becomes the index
// file "NAME.qli", the folder "NAME/" and a line of the backup's list of files, and it is shown
// on terminals and in windows. Names typed on the command line and names read from a backup
// (which anybody may have crafted) pass the same check.

#include <string>

namespace quilla::backup {

// False (with the reason, "holds a line break") for an empty name, ".", "..", a name with "/",
// a control character (line breaks, terminal escapes), bytes that are not UTF-8, or more than
// 200 bytes.
bool AcceptableDiaryName(const std::string& name, std::string& why);

} // namespace quilla::backup
