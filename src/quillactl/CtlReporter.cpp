#include "CtlReporter.h"

namespace quilla::ctl {

std::string CtlReporter::Describe(const StorageReport& report)
{
    switch (report.kind) {
    case StorageReportKind::FileError:
        return "cannot use " + report.path + ": " + report.text;
    case StorageReportKind::Warning:
        return "warning: " + report.text;
    case StorageReportKind::Notice:
        break;
    }
    // Notices name the table whose next record could not be read ("next(reminder): ...").
    return "a record could not be read (" + report.text + ")";
}

void CtlReporter::Report(const StorageReport& report)
{
    const std::string text = Describe(report);
    messages_.push_back(text);
    err_ << "quillactl: " << text << '\n';
    err_.flush();
}

} // namespace quilla::ctl
