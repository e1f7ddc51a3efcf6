/*
 * Turns each storage report into one plain line, prints it on the error stream after "quillactl: "
 * and keeps it for Messages(). File errors name the path and warnings are marked as such. A notice
 * that matches one of the storage's next-record messages becomes a sentence naming the table, and
 * any other notice is printed as it came.
 */
#include "quillactl/CtlReporter.h"

#include <array>
#include <utility>

namespace quilla::ctl {

namespace {

// The storage names the table whose next record failed by its own short message.
constexpr std::array<std::pair<const char*, const char*>, 9> kTableOfNotice = {{
    {"next: current_index", "entries"},
    {"next(index): current_index", "entries"},
    {"next(reminder): reminder_index", "reminders"},
    {"next(planner): planner_index", "planned items"},
    {"next(address): address_index", "contacts"},
    {"next(cooking): cooking_index", "recipes"},
    {"next(ingredients): ingredients_index", "ingredients"},
    {"next(ingredients_temp): ingredients_temp_index", "recipe ingredients"},
    {"next(medication): medication_index", "medication"},
}};

} // namespace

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
    // The match is on the whole text, so "next(reminder): reminder_index" becomes "a record of the
    // reminders could not be read", while any other wording falls through unchanged.
    for (const auto& [notice, table] : kTableOfNotice) {
        if (report.text == notice) {
            return std::string("a record of the ") + table + " could not be read";
        }
    }
    return report.text;
}

void CtlReporter::Report(const StorageReport& report)
{
    // The kept message lacks the program name, so Messages() returns exactly what followed
    // "quillactl: ".
    const std::string text = Describe(report);
    messages_.push_back(text);
    err_ << "quillactl: " << text << '\n';
    err_.flush();
}

} // namespace quilla::ctl
