/*
 * Turns quillactl's arguments into a CommandLine in three stages. A help scan comes first, then
 * one pass sorts flags, valued options and operands, and last come checks of the command, its
 * operands and which options belong to which command. Parse stops at the first error and returns
 * with error_ set, and whatever fields were filled before that stay as they are. Usage returns the
 * fixed help text. TakeValue serves the three valued options: it both says whether an argument was
 * its option and moves the index past a separate value.
 */
#include "quillactl/CommandLine.h"

#include <algorithm>

namespace quilla::ctl {

namespace {

constexpr const char* kUsage =
    R"(Usage: quillactl COMMAND DIARY.qli [OPTIONS]
       quillactl backup DIARY.qli DEST [--encrypt] [--password-file FILE]
       quillactl restore BACKUP DEST [--partial] [--password-file FILE]

Reads a Quilla diary for scripts and safe inspection. The diary is only ever read:
no file or folder of it is created, changed or removed.

Commands:
  info     the number of entries and of the records of every table, the size of every
           file, and how many bytes of the text file no current entry uses
  check    reads every record, text and voice clip and lists each problem with its place;
           exits with 1 when problems were found
  export   writes the whole diary as one document (JSON unless --format says otherwise);
           needs the diary's password
  due      the reminders due today and in the next days (see quillactl due --help)
  backup   copies every file of the diary into the folder DEST (DEST/NAME.qli beside
           DEST/NAME/); the copy is written whole beside an older backup there and only
           then takes its place. With --encrypt the copy is one archive sealed with a
           passphrase of at least 8 characters (asked twice on a terminal):
           DEST/NAME.qlsealed when DEST is a folder, else the file DEST. Files of the
           diary that are damaged are named (exit 1), and backed up as they are
  restore  brings a diary back from BACKUP (a backup's NAME.qli with its list of files,
           or a sealed archive) as DEST (a new NAME.qli, or a folder to restore into under
           the backup's name); the backup is checked whole first, and an existing diary
           is never replaced. Damaged files of the backup are named and nothing is
           restored, unless --partial restores the rest without them

Options:
  --output FILE          export: write to FILE instead of standard output; FILE is
                         replaced in one step and readable by its owner only
  --format FORMAT        export: json (everything, the default), markdown, html, text,
                         ics or vcard. markdown, html and text: the entries in date
                         order, readable anywhere, and the tables. Pictures in
                         entries: markdown and html link them as files in the folder
                         FILE-pictures beside the output (entry-N-K.png or .jpg: entry N
                         in file order, its K-th picture); json lists each picture's
                         kind, size and bytes count; text leaves them out.
                         ics: the reminders (repeating events, with an alarm where
                         Quilla rings) and planned items (to-dos) for a calendar
                         program; vcard: the contacts for an address book
  --inline-pictures      export: put pictures into the markdown or html document as
                         data: URIs instead of files (always so on standard output)
  --with-voice           export: each entry's voice clip as a PCM WAVE file in the
                         folder FILE-voice beside the output (entry-N.wav, N the entry
                         in file order), linked from the document; json names the file
  --inline-voice         export: the voice clips inside the document instead (json:
                         base64; markdown and html: data: URIs); always so on
                         standard output
  --password-file FILE   take the password (or passphrase) from the first line of FILE
  --encrypt              backup: seal the copy with a passphrase
  --partial              restore: restore a backup with damaged files without them
  -h, --help             show this text

The password comes from --password-file, else from the environment variable
QUILLA_PASSWORD, else from a prompt on the terminal (not echoed), else from one line
of standard input. It is never printed.

Entries and table records are numbered from 1, in file order; offsets are in bytes.

While Quilla writes to the diary, every command waits a moment for the change to end and
reads one state of it throughout; when the diary keeps changing, it gives up and says so (1).
A backup or restore into the diary's folder that was cut short is finished first.
A password change or compaction cut short (by a crash) is named by every command (1);
opening the diary in Quilla finishes it.

Exit status:
  0  success
  1  check found problems, or part of the diary could not be read, or the output
     could not be written, or the diary kept changing, or a change was cut short
  2  wrong use of the command line
  3  wrong password
  4  the diary is missing or its index file cannot be read
)";

// "--name=value" or "--name value"; returns false when the value is missing.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value, bool& matched)
{
    // matched tells the caller whether args[i] was this option at all. The return value only says
    // whether a matched option got its value, so a foreign argument returns true with matched
    // false.
    const std::string& arg = args[i];
    matched = false;
    if (arg == name) {
        matched = true;
        // "--name" as the last argument is matched but has no value, so it returns false.
        if (i + 1 >= args.size()) {
            return false;
        }
        // Moves i past the value so Parse's loop does not take it as an argument: for {"--output",
        // "x.json"} and i 0, i ends at 1 and value is "x.json".
        value = args[++i];
        return true;
    }
    // rfind at 0 is a prefix test that needs the "=": "--outputs" does not match, "--output=a=b"
    // gives "a=b", and "--output=" gives an empty value that Parse then rejects.
    if (arg.rfind(name + "=", 0) == 0) {
        matched = true;
        value = arg.substr(name.size() + 1);
        return true;
    }
    // Neither form: value stays untouched and matched is false.
    return true;
}

} // namespace

const char* CommandLine::Usage()
{
    return kUsage;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args)
{
    CommandLine cl;
    // The help scan looks only before the first "--", so a "-h" after it is an operand. Any -h or
    // --help before it wins over every error, even an unknown command.
    const auto endOfOptions = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), endOfOptions,
                    [](const std::string& a) { return a == "-h" || a == "--help"; })) {
        cl.help_ = true;
        return cl;
    }

    // In order: the command, then the diary (or, for restore, the backup), then the destination.
    std::vector<std::string> positional;
    bool passwordFileSeen = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Empty arguments, a lone "-" and everything after "--" count as operands. An empty diary
        // or destination is rejected later by the operand checks.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        // Only the first "--" gets here, because after it optionsEnded sends every argument, a
        // later "--" included, to the operands.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--encrypt") {
            cl.encrypt_ = true;
            continue;
        }
        if (arg == "--inline-pictures") {
            cl.inlinePictures_ = true;
            continue;
        }
        if (arg == "--with-voice") {
            cl.withVoice_ = true;
            continue;
        }
        if (arg == "--inline-voice") {
            cl.inlineVoice_ = true;
            continue;
        }
        if (arg == "--partial") {
            cl.partial_ = true;
            continue;
        }
        // The valued options are tried in turn. A TakeValue that matches may advance i over a
        // separate value, so at most one of them takes an argument.
        bool matched = false;
        std::string value;
        if (!TakeValue(args, i, "--password-file", value, matched)) {
            cl.error_ = "--password-file needs a file name";
            return cl;
        }
        if (matched) {
            // A second --password-file or an empty value is an error rather than silently
            // replacing the first.
            if (passwordFileSeen || value.empty()) {
                cl.error_ = passwordFileSeen ? "--password-file given twice"
                                             : "--password-file needs a file name";
                return cl;
            }
            passwordFileSeen = true;
            cl.passwordFile_ = value;
            continue;
        }
        if (!TakeValue(args, i, "--output", value, matched)) {
            cl.error_ = "--output needs a file name";
            return cl;
        }
        if (matched) {
            // hasOutput_ doubles as the seen flag, so "--output a --output b" fails instead of
            // keeping b.
            if (cl.hasOutput_ || value.empty()) {
                cl.error_ = cl.hasOutput_ ? "--output given twice" : "--output needs a file name";
                return cl;
            }
            cl.hasOutput_ = true;
            cl.output_ = value;
            continue;
        }
        if (!TakeValue(args, i, "--format", value, matched)) {
            cl.error_ = "--format needs one of json, markdown, html, text, ics, vcard";
            return cl;
        }
        if (matched) {
            // hasFormat_ is needed beside format_ because format_ starts as "json": without it a
            // repeated --format json would go unnoticed.
            if (cl.hasFormat_) {
                cl.error_ = "--format given twice";
                return cl;
            }
            if (value != "json" && value != "markdown" && value != "html" && value != "text" &&
                value != "ics" && value != "vcard") {
                cl.error_ = "--format needs one of json, markdown, html, text, ics, vcard";
                return cl;
            }
            cl.hasFormat_ = true;
            cl.format_ = value;
            continue;
        }
        // Only the option's name: a mistyped option may carry a password as its value.
        cl.error_ = "unknown option " + arg.substr(0, arg.find('='));
        return cl;
    }

    // Reached only after every argument was taken, so an empty list or a list of options alone
    // ends here.
    if (positional.empty()) {
        cl.error_ = "no command given";
        return cl;
    }
    const std::string& command = positional[0];
    // due reaches Parse only when it is not the first argument, since CtlApp hands a leading due
    // elsewhere first. In any other place it is an unknown command here.
    if (command == "info") {
        cl.command_ = Command::Info;
    } else if (command == "check") {
        cl.command_ = Command::Check;
    } else if (command == "export") {
        cl.command_ = Command::Export;
    } else if (command == "backup") {
        cl.command_ = Command::Backup;
    } else if (command == "restore") {
        cl.command_ = Command::Restore;
    } else {
        cl.error_ = "unknown command (the commands are info, check, export, due, backup and "
                    "restore)";
        return cl;
    }
    // For restore this operand is the backup, which is stored in diary_ all the same.
    if (positional.size() < 2 || positional[1].empty()) {
        cl.error_ = cl.command_ == Command::Restore ? "no backup given" : "no diary given";
        return cl;
    }
    const bool copies = cl.command_ == Command::Backup || cl.command_ == Command::Restore;
    if (copies) {
        if (positional.size() < 3 || positional[2].empty()) {
            cl.error_ = "no destination given";
            return cl;
        }
        cl.destination_ = positional[2];
    }
    // Three operands for backup and restore (command, source, destination), two otherwise: "info
    // a.qli b" fails here.
    if (positional.size() > (copies ? 3U : 2U)) {
        // Not echoed: a password typed in the wrong place must not reach the terminal log.
        cl.error_ = "too many arguments";
        return cl;
    }
    cl.diary_ = positional[1];
    // These checks wait until the command is known, because options may come before it. Of several
    // misplaced options, the first in this order is the one reported.
    if (cl.hasOutput_ && cl.command_ != Command::Export) {
        cl.error_ = "--output belongs to the export command";
        return cl;
    }
    if (cl.encrypt_ && cl.command_ != Command::Backup) {
        cl.error_ = "--encrypt belongs to the backup command";
        return cl;
    }
    if (cl.hasFormat_ && cl.command_ != Command::Export) {
        cl.error_ = "--format belongs to the export command";
        return cl;
    }
    if (cl.partial_ && cl.command_ != Command::Restore) {
        cl.error_ = "--partial belongs to the restore command";
        return cl;
    }
    if (cl.inlinePictures_ && cl.command_ != Command::Export) {
        cl.error_ = "--inline-pictures belongs to the export command";
        return cl;
    }
    if ((cl.withVoice_ || cl.inlineVoice_) && cl.command_ != Command::Export) {
        // When both voice options are given, --with-voice is the one named.
        cl.error_ = std::string(cl.withVoice_ ? "--with-voice" : "--inline-voice") +
                    " belongs to the export command";
        return cl;
    }
    return cl;
}

} // namespace quilla::ctl
