#pragma once

// quillactl backup and restore, for cron jobs and scripts. backup reads the diary as export
// does, until everything it copied belonged to one state of the diary; only such a copy takes
// the place of an older backup, under the destination folder's lock. restore checks the backup
// whole before it writes anything and never replaces an existing diary: the destination is
// looked at under its folder's lock, held to the end.

#include "quillactl/DiaryLocation.h"
#include "quillactl/PasswordSource.h"

#include <ostream>
#include <string>

namespace quilla::ctl {

class BackupCommand
{
public:
    struct Options
    {
        std::string destination;
        bool encrypt = false;
        bool partial = false; // restore: the rest of a backup with damaged files
        std::string passwordFile;
    };

    static int Backup(const DiaryLocation& diary, const Options& options, PasswordSource& passwords,
                      std::ostream& out, std::ostream& err);

    static int Restore(const std::string& source, const Options& options, PasswordSource& passwords,
                       std::ostream& out, std::ostream& err);

private:
    static int BackupFolder(const DiaryLocation& diary, const Options& options, std::ostream& out,
                            std::ostream& err);
    static int BackupSealed(const DiaryLocation& diary, const Options& options,
                            PasswordSource& passwords, std::ostream& out, std::ostream& err);
};

} // namespace quilla::ctl
