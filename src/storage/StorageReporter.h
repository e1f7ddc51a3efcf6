#pragma once

// The storage never shows a window: it tells a reporter what went wrong, and the program
// decides how to show it (message boxes in the GUI, stderr in the companion, a recorder in tests).

#include <string>

enum class StorageReportKind {
    FileError, // a file could not be opened, read, written, replaced or removed
    Notice,    // a plain message with an OK button ("next: current_index", ...)
    Warning,   // a warning with the warning icon ("Wrong diary version!...", voice clip errors)
};

struct StorageReport
{
    StorageReportKind kind;
    std::string text;   // the message; for FileError the reason
    std::string path;   // FileError only: the file concerned
};

class StorageReporter
{
public:
    virtual ~StorageReporter() = default;
    virtual void Report(const StorageReport& report) = 0;

    // The reporter storage objects use when none is given: the program installs its own at
    // start-up. Until then reports go to standard error.
    static StorageReporter& Default();
    static void SetDefault(StorageReporter* reporter);
};

// Writes reports to standard error.
class StderrReporter : public StorageReporter
{
public:
    void Report(const StorageReport& report) override;
};
