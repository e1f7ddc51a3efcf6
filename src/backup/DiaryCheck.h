#pragma once

// Reads a copy of a diary through and lists what is wrong with it before it is trusted, with
// the checks the diary's own engine makes: every entry's record and texts readable, every voice
// clip a whole WAVE file inside the voice file, the configuration's bounds sane, no file larger
// than any diary's can be, no cut-short password change. What the engine accepts (a partial
// record at the end of a table, a configuration or graph settings file longer or shorter than
// its record) is never a problem. Changes nothing.

#include "backup/BackupManifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quilla::backup {

struct FileProblem
{
    std::string relative; // the file's place in a copy: "N.qli", "N/N.qlv"
    std::string text;
};

struct DiaryCheckResult
{
    std::vector<std::string> problems; // everything found, in words
    std::vector<FileProblem> damaged;  // of those, the files that fail the diary's own checks
    std::int64_t entries = 0;
    std::uint64_t bytes = 0; // all files together
    BackupManifest manifest; // of an archive, once it was opened
    bool Sound() const { return problems.empty(); }
    // True when every problem belongs to a damaged file, so that the rest could be restored.
    bool OnlyDamagedFiles() const { return !problems.empty() && damaged.size() == problems.size(); }
    bool IsDamaged(const std::string& relative) const;

    void AddProblem(std::string text) { problems.push_back(std::move(text)); }
    void AddDamaged(const std::string& relative, const std::string& text);
};

DiaryCheckResult CheckDiary(const std::string& indexPath);

} // namespace quilla::backup
