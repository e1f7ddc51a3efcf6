#pragma once

// Tells the storage's reports on standard error in plain words and remembers them, so that a
// command can say afterwards that something could not be read.

#include "storage/StorageReporter.h"

#include <ostream>
#include <string>
#include <vector>

namespace quilla::ctl {

class CtlReporter : public StorageReporter
{
public:
    explicit CtlReporter(std::ostream& err) : err_(err) {}

    void Report(const StorageReport& report) override;

    // Each report as it was printed, without the program's name.
    const std::vector<std::string>& Messages() const { return messages_; }
    bool Any() const { return !messages_.empty(); }

    static std::string Describe(const StorageReport& report);

private:
    std::ostream& err_;
    std::vector<std::string> messages_;
};

} // namespace quilla::ctl
