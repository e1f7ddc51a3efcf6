/*
 * A StorageReporter that appends every report to a public vector in arrival order. Helpers count
 * the reports of one kind, list their texts in that order and empty the record between the steps
 * of a test.
 */
#pragma once

#include "storage/StorageReporter.h"

#include <algorithm>
#include <string>
#include <vector>

// Keeps every report so that tests can assert on each message.
class RecordingReporter : public StorageReporter
{
public:
    void Report(const StorageReport& report) override { reports.push_back(report); }

    int Count(StorageReportKind kind) const
    {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                              [kind](const StorageReport& r) { return r.kind == kind; }));
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const StorageReport& r : reports) {
            texts.push_back(r.text);
        }
        return texts;
    }
    void Clear() { reports.clear(); }

    std::vector<StorageReport> reports;
};
