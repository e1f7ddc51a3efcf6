/*
 * Runs one quillactl invocation and returns its exit status. A leading due gets its raw arguments;
 * everything else is parsed and then taken in order: help, usage errors, restore, a leftover of a
 * cut-short backup or restore, resolving the diary, and last the chosen command. Output goes to
 * out_ and err_, and passwords_ is handed to the commands that may ask for one.
 */
#include "quillactl/CtlApp.h"

#include "backup/DiaryPlacement.h"
#include "quillactl/BackupCommand.h"
#include "quillactl/CheckCommand.h"
#include "quillactl/CommandLine.h"
#include "quillactl/DiaryLocation.h"
#include "quillactl/DueCommand.h"
#include "quillactl/ExitCode.h"
#include "quillactl/ExportCommand.h"
#include "quillactl/InfoCommand.h"

namespace quilla::ctl {

int CtlApp::Run(const std::vector<std::string>& args)
{
    // Only as the first argument: DueCommand parses its own options, so Parse never sees them.
    if (!args.empty() && args.front() == "due") {
        return DueCommand::Run(args, out_, err_);
    }
    const CommandLine cl = CommandLine::Parse(args);
    if (cl.Help()) {
        out_ << CommandLine::Usage();
        return kExitOk;
    }
    if (!cl.Ok()) {
        // One line: the whole help would push the reason off the screen.
        err_ << "quillactl: " << cl.Error() << " (see quillactl --help)\n";
        return kExitUsage;
    }

    // Filled once and shared by backup and restore, even for commands that ignore it.
    BackupCommand::Options copy;
    copy.destination = cl.Destination();
    copy.encrypt = cl.Encrypt();
    copy.passwordFile = cl.PasswordFile();
    copy.partial = cl.Partial();
    // Restore returns before FinishInterrupted and Resolve, so neither runs for it.
    if (cl.Cmd() == CommandLine::Command::Restore) {
        // The source is a backup or an archive, not a diary to open.
        return BackupCommand::Restore(cl.Diary(), copy, passwords_, out_, err_);
    }

    // A backup or restore into the diary's folder cut short between its two renames leaves an
    // index without its folder (or the other way round): finished before anything is read.
    std::string error;
    using quilla::backup::DiaryPlacement;
    switch (DiaryPlacement::FinishInterrupted(cl.Diary(), error)) {
    case DiaryPlacement::Leftover::None:
        break;
    // Only a note: the command still runs on the finished diary.
    case DiaryPlacement::Leftover::Finished:
        err_ << "quillactl: a backup or restore into this diary's folder was cut short; it has "
                "been finished\n";
        break;
    // Busy and Failed both stop with kExitProblems before the diary is resolved or read.
    case DiaryPlacement::Leftover::Busy:
        err_ << "quillactl: " << error << '\n';
        return kExitProblems;
    case DiaryPlacement::Leftover::Failed:
        err_ << "quillactl: a backup or restore into this diary's folder was cut short and "
                "cannot be finished: "
             << error << '\n';
        return kExitProblems;
    }
    DiaryLocation diary;
    // A diary that cannot be resolved exits with kExitNoDiary, apart from every read problem.
    if (!DiaryLocation::Resolve(cl.Diary(), diary, error)) {
        err_ << "quillactl: cannot open the diary " << cl.Diary() << ": " << error << '\n';
        return kExitNoDiary;
    }

    switch (cl.Cmd()) {
    case CommandLine::Command::Info:
        return InfoCommand::Run(diary, out_, err_);
    case CommandLine::Command::Check:
        return CheckCommand::Run(diary, out_, err_);
    case CommandLine::Command::Export: {
        ExportCommand::Options options;
        options.format = cl.Format();
        options.output = cl.Output();
        options.passwordFile = cl.PasswordFile();
        options.inlinePictures = cl.InlinePictures();
        options.withVoice = cl.WithVoice();
        options.inlineVoice = cl.InlineVoice();
        return ExportCommand::Run(diary, options, passwords_, out_, err_);
    }
    case CommandLine::Command::Backup:
        return BackupCommand::Backup(diary, copy, passwords_, out_, err_);
    // Restore has returned above, and None never passes Parse without an error, so reaching
    // kExitUsage from here is only a fallback.
    case CommandLine::Command::Restore:
    case CommandLine::Command::None:
        break;
    }
    return kExitUsage;
}

} // namespace quilla::ctl
