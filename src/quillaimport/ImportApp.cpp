/*
 * Runs the quilla-import command. It parses the options and three positional arguments, then gets
 * the password from a file or the prompt callback. A JournalImport prepares a preview, which is
 * printed, and unless it is a dry run the import then runs while polling the cancel flag. Errors
 * go to the error stream, and the return value is one of the Exit codes; any refused item turns
 * success into kPartly.
 */
#include "quillaimport/ImportApp.h"

#include <ctime>
#include <fstream>
#include <ostream>

namespace quilla::import {

namespace {

// Formats seconds since 1970 as local date and minute, falling back to the bare number when the
// time cannot be converted or formatted.
std::string When(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[32];
    if (localtime_r(&t, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
        return std::to_string(seconds);
    }
    return text;
}

// Singular only for exactly one: 0 gives "0 entries".
std::string Entries(int n)
{
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

} // namespace

ImportApp::ImportApp(std::ostream& out, std::ostream& err, PasswordPrompt prompt,
                     const std::atomic<bool>* cancel)
    : out_(out), err_(err), prompt_(std::move(prompt)), cancel_(cancel)
{
}

std::string ImportApp::Usage()
{
    return "Usage: quilla-import FORMAT SOURCE DIARY.qli [--password-file FILE] [--dry-run]\n"
           "Adds the entries of a journal kept with another program to a Quilla diary, or makes\n"
           "the diary when it does not exist yet.\n"
           "\n"
           "FORMAT is one of:\n"
           "  rednotebook  RedNotebook's data folder (one YYYY-MM.txt a month)\n"
           "  markdown     a folder of Markdown notes, one a day (YYYY-MM-DD... .md or a front\n"
           "               matter date:), or one Markdown file\n"
           "  dayone       Day One's JSON export, as a folder or a zip file\n"
           "  jrnl         jrnl's JSON export (jrnl --export json)\n"
           "\n"
           "  --password-file FILE  the diary's password is the first line of FILE (else it is\n"
           "                        asked for)\n"
           "  --dry-run             show what would be imported and change nothing\n"
           "  --help, --version\n"
           "\n"
           "Entries the diary already holds (same date and text) are skipped. The diary is\n"
           "changed all at once at the end: stopped early, it stays as it was.\n"
           "Exit status: 0 everything is in the diary; 1 nothing was changed; 2 wrong command\n"
           "line; 3 imported, but some items of the source were refused.\n";
}

// Only the first line is the password, and a trailing carriage return from CRLF endings is
// dropped. An empty file gives an empty password and still returns true.
bool ImportApp::ReadPasswordFile(const std::string& path, std::string& password)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << "quilla-import: the password file " << path << " cannot be read.\n";
        return false;
    }
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    return true;
}

// dryRun only changes the wording of the line about a diary yet to be made. An ellipsis follows
// the samples when more entries were found than samples are listed.
void ImportApp::PrintPreview(const journalimport::ImportPreview& preview, bool dryRun)
{
    out_ << "Found " << Entries(preview.entries);
    if (preview.entries > 0) {
        out_ << " from " << When(preview.first) << " to " << When(preview.last);
    }
    out_ << ".\n";
    for (const auto& sample : preview.samples) {
        out_ << "  " << When(sample.when) << "  " << sample.description << "\n";
    }
    if (preview.entries > static_cast<int>(preview.samples.size())) {
        out_ << "  ...\n";
    }
    if (!preview.diaryExists) {
        out_ << (dryRun ? "The diary does not exist yet and would be made.\n"
                        : "The diary does not exist yet and will be made.\n");
    }
    if (preview.alreadyInDiary > 0) {
        out_ << "Already in the diary: " << Entries(preview.alreadyInDiary) << ".\n";
    }
    if (preview.descriptionsShortened > 0) {
        out_ << "Descriptions without characters the description field cannot hold: "
             << preview.descriptionsShortened << " (the texts keep them).\n";
    }
    if (!preview.lost.empty()) {
        out_ << "Not carried over (a diary entry has no place for it):\n";
        for (const auto& [what, count] : preview.lost) {
            out_ << "  " << what << " (" << Entries(count) << ")\n";
        }
    }
    for (const auto& refused : preview.refused) {
        out_ << "Refused: " << refused.Text() << "\n";
    }
}

int ImportApp::Run(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::string passwordFile;
    bool dryRun = false;
    // Options may sit anywhere among the positional arguments; --help and --version answer as soon
    // as they are reached, unless an unknown option comes first.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out_ << Usage();
            return kOk;
        }
        if (a == "--version") {
            out_ << "quilla-import " << QUILLA_VERSION << "\n";
            return kOk;
        }
        if (a == "--dry-run") {
            dryRun = true;
        } else if (a == "--password-file" && i + 1 < args.size()) {
            passwordFile = args[++i];
        } else if (a.rfind("--password-file=", 0) == 0) {
            // 16 is the length of "--password-file=", so the value is whatever follows the equals
            // sign.
            passwordFile = a.substr(16);
        } else if (a.rfind("--", 0) == 0) {
            err_ << "quilla-import: unknown option " << a << "\n\n" << Usage();
            return kUsage;
        } else {
            positional.push_back(a);
        }
    }
    journalimport::SourceFormat format{};
    if (positional.size() != 3) {
        err_ << Usage();
        return kUsage;
    }
    if (!journalimport::SourceReader::FormatFromName(positional[0], format)) {
        err_ << "quilla-import: unknown format \"" << positional[0]
             << "\" (rednotebook, markdown, dayone or jrnl)\n";
        return kUsage;
    }
    const std::string& diary = positional[2];
    // At least one character must come before ".qli", so ".qli" alone is refused.
    if (diary.size() < 5 || diary.substr(diary.size() - 4) != ".qli") {
        err_ << "quilla-import: the diary must be a .qli file: " << diary << "\n";
        return kUsage;
    }
    std::string password;
    // With no file the prompt is used, and a missing prompt counts as failure. A file that cannot
    // be read has already printed its own message, so only the prompt case prints here.
    if (passwordFile.empty() ? !(prompt_ && prompt_(password))
                             : !ReadPasswordFile(passwordFile, password)) {
        if (passwordFile.empty()) {
            err_ << "quilla-import: no password was given (use --password-file).\n";
        }
        return kFailed;
    }

    journalimport::JournalImport job(format, positional[1], diary);
    journalimport::ImportPreview preview;
    std::string error;
    const auto prepared = job.Prepare(password, preview, error);
    // The password is overwritten as soon as Prepare has used it.
    password.assign(password.size(), '\0');
    if (prepared != journalimport::JournalImport::Prepared::Ready) {
        err_ << "quilla-import: " << error << "\n";
        return kFailed;
    }
    PrintPreview(preview, dryRun);
    const int refused = static_cast<int>(preview.refused.size());
    if (dryRun) {
        // Found minus already present: 10 found with 3 in the diary gives "7 entries would be
        // added".
        out_ << "Dry run: nothing was written. "
             << Entries(preview.entries - preview.alreadyInDiary) << " would be added.\n";
        return refused > 0 ? kPartly : kOk;
    }
    // The progress callback ignores its counts and returns false once the cancel flag is set,
    // which is how SIGINT or SIGTERM stops the job.
    const auto outcome = job.Run([this](int, int) { return cancel_ == nullptr || !*cancel_; });
    switch (outcome.status) {
    case journalimport::ImportOutcome::Status::Cancelled:
        err_ << "quilla-import: stopped; the diary has not been changed.\n";
        return kFailed;
    case journalimport::ImportOutcome::Status::Failed:
        err_ << "quilla-import: " << outcome.error << "\n";
        return kFailed;
    case journalimport::ImportOutcome::Status::Done:
        break;
    }
    out_ << "Added " << Entries(outcome.added) << ", skipped " << outcome.skipped
         << " already in the diary, refused " << outcome.refused << ".\n";
    // Refused items do not undo the added entries, so the status is kPartly rather than kFailed.
    return outcome.refused > 0 ? kPartly : kOk;
}

} // namespace quilla::import
