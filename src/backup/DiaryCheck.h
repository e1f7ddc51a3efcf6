#pragma once

// Reads a copy of a diary through and lists what is wrong with it before it is trusted: tables
// of whole records, single-record files of their size, every entry's record and texts readable,
// no cut-short password change. Changes nothing.

#include "backup/BackupManifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quilla::backup {

struct DiaryCheckResult
{
    std::vector<std::string> problems;
    std::int64_t entries = 0;
    std::uint64_t bytes = 0; // all files together
    BackupManifest manifest; // of an archive, once it was opened
    bool Sound() const { return problems.empty(); }
};

DiaryCheckResult CheckDiary(const std::string& indexPath);

} // namespace quilla::backup
