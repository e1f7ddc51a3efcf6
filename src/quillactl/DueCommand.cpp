/*
 * Implements the due command. Run parses the arguments, resolves the diary, fixes the present
 * local minute and the look-ahead, reads only the reminder table, then prints the due reminders as
 * tab-separated text lines or as one JSON object. The recurrence functions decide which reminders
 * are due and whether their alarm rings; this file only gathers their answers into rows and
 * formats them. Each failing step returns its own exit code, so the order of the checks decides
 * which code a user sees.
 */
#include "quillactl/DueCommand.h"

#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryLocation.h"
#include "quillactl/ExitCode.h"
#include "quillactl/JsonStream.h"
#include "quillactl/LocalTime.h"
#include "quillactl/QuillaSettingsFile.h"
#include "recurrence/DueReminderList.h"
#include "recurrence/ReminderRules.h"

#include <cstdio>
#include <ctime>

namespace quilla::ctl {

namespace {

constexpr const char* kUsage =
    R"(Usage: quillactl due DIARY.qli [--days N] [--at YYYY-MM-DDTHH:MM] [--format text|json]

Lists the diary's reminders that are due today and in the next N days, in the order
Quilla's current-reminders window shows them: by the first day on which each falls,
then by their order in the reminder table. Each comes with its record number (from 1,
in file order), interval, occurrence, description, and whether Quilla's alarm would
ring at the given minute. The diary is only read.

The reminder table is not protected by the diary's password, so no password is asked.

Options:
  --days N        look ahead N days (0 = today only, at most 355); by default Quilla's
                  own settings "RemindersShow" and "RemindersDays" (from the file named
                  by QUILLA_SETTINGS_FILE, else ~/.config/Tessaly/Quilla.ini), else 1
  --at TIME       the present local time, YYYY-MM-DDTHH:MM (default: now)
  --format FORM   text (the default) or json
  -h, --help      show this text

Exit status: 0 success, 1 the reminder table could not be read, 2 wrong use of the
command line, 4 the diary is missing.
)";

// Texts from the diary go to a terminal: control characters would act on it.
std::string Printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Tabs and newlines are replaced too, which keeps each reminder on a single line of
        // tab-separated fields; bytes from 0x80 up are kept, so UTF-8 descriptions pass unchanged.
        if (u < 0x20 || u == 0x7f) {
            c = '?';
        }
    }
    return out;
}

bool ParseDays(const std::string& text, int& days)
{
    // The length limit keeps stoi far from overflow: "1000" is refused here, "356" by the range
    // check below, and a sign or a space by the digit test.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    days = std::stoi(text);
    return days <= 355;
}

int DaysFromSettings()
{
    QuillaSettingsFile settings;
    // Without a readable settings file, or with neither key set, one day is looked ahead.
    if (!settings.Load(QuillaSettingsFile::DefaultPath())) {
        return 1;
    }
    const auto show = settings.Int("RemindersShow");
    const auto days = settings.Int("RemindersDays");
    if (!show && !days) {
        return 1;
    }
    // When only one key is set, the missing one counts as 0 for RemindersShow or 1 for
    // RemindersDays.
    return recurrence::LookAheadDays(show.value_or(0), days.value_or(1));
}

// One due reminder as printed: its zero-based table position, a copy of the record, and whether
// its alarm rings at the present minute.
struct DueRow
{
    std::int32_t position;
    ReminderRecord reminder;
    bool alarm;
};

} // namespace

const char* DueCommand::Usage()
{
    return kUsage;
}

bool DueCommand::ParseLocalMinute(const std::string& text, std::int64_t& seconds)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = '\0';
    // The fixed length and separator positions refuse fields written with a single digit, such as
    // a month written as 1; a count of 5 means no character followed the minutes.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) {
        return false;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // -1 lets mktime decide whether summer time applies at that minute instead of assuming it does
    // or does not.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime moves impossible dates (30 February) and times skipped by a clock change on;
    // such an input is refused rather than read as some other minute.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != y - 1900 || tm.tm_mon != mo - 1 ||
        tm.tm_mday != d || tm.tm_hour != h || tm.tm_min != mi) {
        return false;
    }
    seconds = static_cast<std::int64_t>(t);
    return true;
}

bool DueCommand::Parse(const std::vector<std::string>& args, Options& options, std::string& error)
{
    std::vector<std::string> positional;
    bool daysSeen = false, formatSeen = false;
    // args[0] is the command's own name and is skipped.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help wins over everything: later arguments, even wrong ones, are never looked at.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        if (arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        const auto eq = arg.find('=');
        // In the --name=value form the value may be empty, and an empty value then fails its own
        // check below; an unknown option is reported by its name without the value.
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (name == "--days" || name == "--at" || name == "--format") {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--days") {
            if (daysSeen || !ParseDays(value, options.days)) {
                error =
                    daysSeen ? "--days given twice" : "--days needs a whole number from 0 to 355";
                return false;
            }
            daysSeen = true;
        } else if (name == "--at") {
            if (options.hasAt || !ParseLocalMinute(value, options.at)) {
                error = options.hasAt ? "--at given twice"
                                      : "--at needs an existing local time as YYYY-MM-DDTHH:MM";
                return false;
            }
            options.hasAt = true;
        } else if (name == "--format") {
            if (formatSeen || (value != "text" && value != "json")) {
                error = formatSeen ? "--format given twice" : "--format needs text or json";
                return false;
            }
            formatSeen = true;
            options.json = value == "json";
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    // Exactly one diary path is required, and options may come before or after it.
    if (positional.size() != 1 || positional[0].empty()) {
        error = positional.empty() ? "no diary given" : "too many arguments";
        return false;
    }
    options.diary = positional[0];
    return true;
}

int DueCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    std::string error;
    if (!Parse(args, options, error)) {
        err << "quillactl due: " << error << " (see quillactl due --help)\n";
        return kExitUsage;
    }
    if (options.help) {
        out << kUsage;
        return kExitOk;
    }
    DiaryLocation diary;
    if (!DiaryLocation::Resolve(options.diary, diary, error)) {
        err << "quillactl: cannot open the diary " << options.diary << ": " << error << '\n';
        return kExitNoDiary;
    }
    const std::int64_t now =
        options.hasAt ? options.at : static_cast<std::int64_t>(std::time(nullptr));
    // A days value below zero is taken from Quilla's settings instead; --days itself only ever
    // yields 0 to 355.
    const int days = options.days >= 0 ? options.days : DaysFromSettings();
    // Dates and the alarm test work on the local calendar, so a moment that cannot be converted
    // stops the command before the diary is opened.
    const auto local = recurrence::ToLocal(now);
    if (!local) {
        err << "quillactl due: the present time cannot be shown in the local calendar\n";
        return kExitProblems;
    }

    CtlReporter reporter(err);
    auto db = diary.Open(reporter);
    std::vector<ReminderRecord> table;
    // Only the reminder table is loaded, so the diary's password is never needed; a failed read
    // ends with kExitProblems and no rows.
    if (!db->LoadReminders(table)) {
        err << "quillactl due: the reminder table could not be read\n";
        return kExitProblems;
    }
    std::vector<DueRow> rows;
    // DuePositions yields zero-based indexes into table, already in the window's order; they are
    // shown counted from 1.
    for (const std::int32_t pos :
         recurrence::DueReminderList::DuePositions(table, local->date, days)) {
        const ReminderRecord& r = table[static_cast<std::size_t>(pos)];
        rows.push_back({pos, r, recurrence::RingsAt(r, *local)});
    }

    // If the minute cannot be written in ISO form, the header and the "at" member are left empty
    // rather than failing.
    const std::string at = LocalTime::Iso(now).value_or("");
    if (options.json) {
        std::string text;
        JsonStream json(text);
        json.BeginObject();
        json.Member("at", at);
        json.Member("days", days);
        json.Key("due").BeginArray();
        for (const DueRow& row : rows) {
            json.BeginObject();
            json.Member("record", static_cast<std::int64_t>(row.position) + 1);
            json.Member("interval", recurrence::ReminderIntervalName(row.reminder.Interval()));
            json.Member("occurrence", recurrence::FormatReminderOccurrence(row.reminder));
            json.Member("description", row.reminder.Description());
            json.Member("alarm", row.alarm);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        out << text << '\n';
        return kExitOk;
    }
    // The text form begins with one summary line, which uses the singular "day" only for exactly
    // 1.
    out << "Reminders due at " << at << " within " << days << (days == 1 ? " day" : " days")
        << " ahead: " << rows.size() << '\n';
    for (const DueRow& row : rows) {
        out << '#' << row.position + 1 << '\t'
            << recurrence::ReminderIntervalName(row.reminder.Interval()) << '\t'
            << recurrence::FormatReminderOccurrence(row.reminder) << '\t'
            << Printable(row.reminder.Description()) << (row.alarm ? "\talarm" : "") << '\n';
    }
    return kExitOk;
}

} // namespace quilla::ctl
