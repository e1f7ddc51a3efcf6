/*
 * Runs quillactl insights: it parses the command line, finishes a cut-short backup or restore,
 * resolves the diary, reads its records from one consistent state, then analyses them and prints
 * the series and findings as text or JSON. Run calls Parse, which uses ParseDate for --from and
 * --to, then DiaryPlacement::FinishInterrupted and DiaryLocation::Resolve. Next comes
 * ConsistentRead::Run around DiaryRecords::Read, and last Insights::Analyse with WriteText or
 * WriteJson. The read lambda fills `records`, which Run shares with it; the analysis runs only
 * after ConsistentRead::Run returns and only when it did not give up. Text output passes names
 * from the diary through Printable, while WriteJson hands them to JsonStream unchanged.
 */
#include "quillactl/InsightsCommand.h"

#include "backup/DiaryPlacement.h"
#include "insights/FindingWords.h"
#include "insights/Insights.h"
#include "quillactl/ConsistentRead.h"
#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryLocation.h"
#include "quillactl/ExitCode.h"
#include "quillactl/JsonStream.h"
#include "recurrence/CivilDate.h"

#include <cstdio>
#include <sstream>

namespace quilla::ctl {

namespace {

using insights::DailySeries;
using insights::InsightsReport;

constexpr const char* kUsage =
    R"(Usage: quillactl insights DIARY.qli [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format text|json]

Lists the diary's daily series and what goes with what among them. The series are the
mood and every other parameter enabled in the diary's options (under the names given
there), the 21 fibromyalgia ratings (as the buttons 1 to 10) and five measurements, the
number of marked pain regions and the number of medications issued by each day. A day
with several entries gets their mean; a rating or number left unset counts as no value.

For every pair of series, Spearman's rank correlation is tested on the days both have a
value, on the same day and with the second series 1, 2 and 3 days later, when at least
14 days pair up. A finding is shown only when it holds after the correction for the
number of tests made (Benjamini-Hochberg q below 0.05); strongest first. A correlation
is not a cause. The diary is only read.

Entry records keep their parameters in the clear, so no password is asked.

Options:
  --from DATE     only entries on this local day or later
  --to DATE       only entries on this local day or earlier
  --format FORM   text (the default) or json:
                  {"series":[{"name","days","mean","min","max"}],
                   "findings":[{"a","b","lag","rho","n","q"}]}, the findings sorted by q
                  and then by the size of rho; "b" is the series "lag" days after "a"
  -h, --help      show this text

Exit status: 0 success, 1 part of the diary could not be read or the diary kept changing,
2 wrong use of the command line, 4 the diary is missing.
)";

// Names come from the diary: control characters would act on the terminal.
std::string Printable(const std::string& text)
{
    // Each byte below 0x20, and 0x7f, becomes '?'. Bytes from 0x80 up are kept, so multibyte UTF-8
    // names survive. Tabs and newlines are replaced too, which keeps the tab-separated columns
    // aligned.
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            c = '?';
        }
    }
    return out;
}

std::string Number(double v)
{
    // An unset value, as DailySeries::Has tells, prints as "-".
    if (!DailySeries::Has(v)) {
        return "-";
    }
    char text[64];
    // Two decimals with trailing zeros trimmed. For example, 3.50 becomes "3.5" and 10.00 becomes
    // "10." and then "10"; the loop stops at the '.', so zeros before it stay. A tiny negative
    // such as -0.001 becomes "-0.00", then "-0", which is returned as "0".
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string DateText(std::int64_t day)
{
    // Turns a day number back into a calendar date and formats it as YYYY-MM-DD with zero padding.
    const recurrence::CivilDate date = recurrence::CivilDate::FromDayNumber(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// The whole document is built in a string and written to `out` in one go, followed by a newline.
void WriteJson(const InsightsReport& report, std::ostream& out)
{
    std::string text;
    JsonStream json(text);
    json.BeginObject();
    json.Key("series").BeginArray();
    for (const DailySeries& s : report.series.series) {
        const DailySeries::Summary sum = s.Summarise();
        json.BeginObject();
        json.Member("name", s.name);
        json.Member("days", sum.days);
        // Mean, min and max share one loop; each becomes null when the series has no value for it.
        for (const auto& [key, value] :
             {std::pair{"mean", sum.mean}, std::pair{"min", sum.min}, std::pair{"max", sum.max}}) {
            json.Key(key);
            if (DailySeries::Has(value)) {
                json.Double(value);
            } else {
                json.Null();
            }
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("findings").BeginArray();
    // Findings are written in the order report.findings holds them. `a` and `b` are indexes into
    // report.series.series, written out as the series names.
    for (const insights::Finding& f : report.findings) {
        json.BeginObject();
        json.Member("a", report.series.series[f.a].name);
        json.Member("b", report.series.series[f.b].name);
        json.Member("lag", f.lag);
        json.Key("rho").Double(f.rho);
        json.Member("n", f.n);
        json.Key("q").Double(f.q);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out << text << '\n';
}

void WriteText(const InsightsReport& report, std::ostream& out)
{
    const insights::SeriesSet& set = report.series;
    // With no days there is no date range to show. The header row and every series, all empty, are
    // still printed.
    if (set.dayCount == 0) {
        out << "No entries in the chosen days.\n";
    } else {
        // The last day is DayAt(dayCount - 1). The first is firstDay, which is the same as
        // DayAt(0) only if DayAt counts from firstDay.
        out << "Series from " << DateText(set.firstDay) << " to "
            << DateText(set.DayAt(set.dayCount - 1)) << ":\n";
    }
    out << "name\tdays\tmean\tmin\tmax\n";
    for (const DailySeries& s : set.series) {
        const DailySeries::Summary sum = s.Summarise();
        out << Printable(s.name) << '\t' << sum.days << '\t' << Number(sum.mean) << '\t'
            << Number(sum.min) << '\t' << Number(sum.max) << '\n';
    }
    out << '\n';
    if (report.findings.empty()) {
        // The number of tests is shown even when nothing was found, with "test" for exactly one.
        out << "No findings: nothing goes with anything beyond what chance explains ("
            << report.tests << (report.tests == 1 ? " test" : " tests") << ").\n";
        return;
    }
    out << "Findings, strongest first (" << report.findings.size() << " of " << report.tests
        << " tests; q below 0.05). A correlation is not a cause.\n";
    for (const insights::Finding& f : report.findings) {
        char q[32];
        // %.2g keeps two significant digits, so 0.0123 prints as "0.012" and 0.000034 as
        // "3.4e-05".
        std::snprintf(q, sizeof q, "%.2g", f.q);
        out << Printable(insights::FindingWords::Describe(f, set)) << ", q = " << q << '\n';
    }
}

} // namespace

const char* InsightsCommand::Usage()
{
    return kUsage;
}

bool InsightsCommand::ParseDate(const std::string& text, std::int64_t& day)
{
    // These checks admit only a full-length ten-character date before sscanf runs. Since sscanf
    // must fill exactly three fields, the %c must find nothing. Input such as "2024--1-01" passes
    // the dash positions, but %2d then reads "-1" as the month, and m < 1 rejects it.
    int y = 0, m = 0, d = 0;
    char tail = '\0';
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        text.find_first_not_of("0123456789-") != std::string::npos ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
        d < 1) {
        return false;
    }
    const recurrence::CivilDate date{y, m, d, 0};
    // Converting to a day number and back catches dates the calendar lacks: 2023-02-30 does not
    // come back as the same year, month and day.
    const recurrence::CivilDate back = recurrence::CivilDate::FromDayNumber(date.DayNumber());
    if (back.year != y || back.month != m || back.day != d) {
        return false; // 30 February and the like
    }
    day = date.DayNumber();
    return true;
}

bool InsightsCommand::Parse(const std::vector<std::string>& args, Options& options,
                            std::string& error)
{
    // args[0] is "insights", so the scan starts at 1.
    std::vector<std::string> positional;
    bool formatSeen = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // -h or --help returns at once, so anything after it goes unchecked; errors earlier in the
        // arguments have already returned false.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        // An empty argument counts as positional and is rejected after the loop.
        if (arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        // "--name=value" is split at the first '='. The next argument is taken as the value only
        // for the three options that need one, so "--from=" gives an empty value and fails as a
        // bad date.
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (name == "--from" || name == "--to" || name == "--format") {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--from" || name == "--to") {
            // `end` refers to the chosen end of the range. If it is already set, the option was
            // given twice; otherwise it gets the day just parsed.
            auto& end = name == "--from" ? options.range.first : options.range.last;
            std::int64_t day = 0;
            if (end || !ParseDate(value, day)) {
                error =
                    end ? name + " given twice" : name + " needs an existing date as YYYY-MM-DD";
                return false;
            }
            end = day;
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
    // Exactly one non-empty diary argument is required.
    if (positional.size() != 1 || positional[0].empty()) {
        error = positional.empty() ? "no diary given" : "too many arguments";
        return false;
    }
    // --from after --to is rejected; equal days are allowed and pick out a single day.
    if (options.range.first && options.range.last && *options.range.first > *options.range.last) {
        error = "--from lies after --to";
        return false;
    }
    options.diary = positional[0];
    return true;
}

int InsightsCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    std::string error;
    if (!Parse(args, options, error)) {
        err << "quillactl insights: " << error << " (see quillactl insights --help)\n";
        return kExitUsage;
    }
    if (options.help) {
        out << kUsage;
        return kExitOk;
    }
    // A backup or restore into the diary's folder cut short is finished first, as for every
    // command that reads a diary.
    using quilla::backup::DiaryPlacement;
    // This runs before the diary is resolved. Busy and Failed stop the command with kExitProblems,
    // while Finished is only reported.
    switch (DiaryPlacement::FinishInterrupted(options.diary, error)) {
    case DiaryPlacement::Leftover::None:
        break;
    case DiaryPlacement::Leftover::Finished:
        err << "quillactl: a backup or restore into this diary's folder was cut short; it has "
               "been finished\n";
        break;
    case DiaryPlacement::Leftover::Busy:
        err << "quillactl: " << error << '\n';
        return kExitProblems;
    case DiaryPlacement::Leftover::Failed:
        err << "quillactl: a backup or restore into this diary's folder was cut short and "
               "cannot be finished: "
            << error << '\n';
        return kExitProblems;
    }
    DiaryLocation diary;
    // A diary that cannot be resolved gives kExitNoDiary, not kExitProblems.
    if (!DiaryLocation::Resolve(options.diary, diary, error)) {
        err << "quillactl: cannot open the diary " << options.diary << ": " << error << '\n';
        return kExitNoDiary;
    }

    // Everything is read from one state of the diary; the figures are worked out after.
    insights::DiaryRecords records;
    // ConsistentRead::Run's own output goes into `unused`, so nothing reaches standard output
    // until the analysis has run, and the report is printed only once.
    std::ostringstream unused;
    bool gaveUp = false;
    // `records` is filled inside the lambda. The interrupted state is taken before reading, and
    // each problem in the records goes to the error stream. Any problem, any report from the
    // reporter or an interrupted switch makes the status kExitProblems.
    const int status = ConsistentRead::Run(
        diary, unused, err,
        [&](quilla::storage::FileSystem& fs, std::ostream&, std::ostream& e) {
            CtlReporter reporter(e);
            auto db = diary.Open(reporter, &fs);
            const bool interrupted = db->SwitchInterrupted();
            records = insights::DiaryRecords::Read(*db);
            for (const std::string& problem : records.problems) {
                e << "quillactl insights: left out: " << problem << '\n';
            }
            if (interrupted) {
                e << "quillactl: " << ConsistentRead::InterruptedSwitchMessage(*db) << '\n';
            }
            return records.problems.empty() && !reporter.Any() && !interrupted
                       ? static_cast<int>(kExitOk)
                       : static_cast<int>(kExitProblems);
        },
        &gaveUp);
    // When ConsistentRead gave up, nothing is written to standard output and its status is
    // returned. Otherwise the report is printed even if the status says kExitProblems.
    if (gaveUp) {
        return status;
    }
    const InsightsReport report = insights::Insights::Analyse(records, options.range);
    if (options.json) {
        WriteJson(report, out);
    } else {
        WriteText(report, out);
    }
    // Flushing and then testing the stream catches a failed write, such as a closed pipe, that
    // would otherwise go unnoticed.
    out.flush();
    if (!out) {
        err << "quillactl insights: the result could not be written to standard output\n";
        return kExitProblems;
    }
    return status;
}

} // namespace quilla::ctl
