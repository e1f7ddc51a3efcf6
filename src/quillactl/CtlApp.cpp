#include "quillactl/CtlApp.h"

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
    if (!args.empty() && args.front() == "due") {
        return DueCommand::Run(args, out_, err_);
    }
    const CommandLine cl = CommandLine::Parse(args);
    if (cl.Help()) {
        out_ << CommandLine::Usage();
        return kExitOk;
    }
    if (!cl.Ok()) {
        err_ << "quillactl: " << cl.Error() << "\n\n" << CommandLine::Usage();
        return kExitUsage;
    }

    BackupCommand::Options copy;
    copy.destination = cl.Destination();
    copy.encrypt = cl.Encrypt();
    copy.passwordFile = cl.PasswordFile();
    if (cl.Cmd() == CommandLine::Command::Restore) {
        // The source is a backup or an archive, not a diary to open.
        return BackupCommand::Restore(cl.Diary(), copy, passwords_, out_, err_);
    }

    DiaryLocation diary;
    std::string error;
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
        return ExportCommand::Run(diary, options, passwords_, out_, err_);
    }
    case CommandLine::Command::Backup:
        return BackupCommand::Backup(diary, copy, passwords_, out_, err_);
    case CommandLine::Command::Restore:
    case CommandLine::Command::None:
        break;
    }
    return kExitUsage;
}

} // namespace quilla::ctl
