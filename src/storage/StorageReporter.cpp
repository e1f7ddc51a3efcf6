/*
 * Keeps one process-wide reporter pointer and falls back to a static stderr reporter while it is
 * null. The pointer is not owned, so an installed reporter must outlive its use.
 */
#include "storage/StorageReporter.h"

#include <cstdio>

namespace {
StderrReporter g_stderrReporter;
StorageReporter* g_defaultReporter = nullptr;
} // namespace

StorageReporter& StorageReporter::Default()
{
    return g_defaultReporter != nullptr ? *g_defaultReporter : g_stderrReporter;
}

void StorageReporter::SetDefault(StorageReporter* reporter)
{
    g_defaultReporter = reporter;
}

void StderrReporter::Report(const StorageReport& report)
{
    if (report.kind == StorageReportKind::FileError) {
        std::fprintf(stderr, "%s: %s\n", report.path.c_str(), report.text.c_str());
    } else {
        std::fprintf(stderr, "%s\n", report.text.c_str());
    }
}
