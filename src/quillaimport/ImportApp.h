#pragma once

// quilla-import: brings a journal from another program into a diary from the command line.
//   quilla-import FORMAT SOURCE DIARY.qli [--password-file F] [--dry-run]
// Prints the preview, then what was added, skipped (already there) and refused. Exit status:
// 0 everything is in the diary, 1 nothing was changed (damaged source, wrong password, a write
// that failed, Ctrl+C), 2 the command line was wrong, 3 imported but some items were refused.

#include "journalimport/JournalImport.h"

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quilla::import {

class ImportApp
{
public:
    enum Exit { kOk = 0, kFailed = 1, kUsage = 2, kPartly = 3 };

    // Asks for the password when no file gives it; false when none can be had.
    using PasswordPrompt = std::function<bool(std::string&)>;

    ImportApp(std::ostream& out, std::ostream& err, PasswordPrompt prompt,
              const std::atomic<bool>* cancel = nullptr);

    int Run(const std::vector<std::string>& args);

    static std::string Usage();

private:
    bool ReadPasswordFile(const std::string& path, std::string& password);
    void PrintPreview(const journalimport::ImportPreview& preview, bool dryRun);

    std::ostream& out_;
    std::ostream& err_;
    PasswordPrompt prompt_;
    const std::atomic<bool>* cancel_;
};

} // namespace quilla::import
