#pragma once

// An entry's parameters as the user named them in the diary's configuration: only the enabled
// ones, each with its caption and the name of its value. A number parameter holding 0 was never
// entered (a new entry stores 0) and is left out rather than shown as 0.

#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace quilla::ctl {

// (caption, value) pairs in the order of the entry editor.
std::vector<std::pair<std::string, std::string>> NamedParameters(const EntryRecord& record,
                                                                 const DiaryConfig& config);

} // namespace quilla::ctl
