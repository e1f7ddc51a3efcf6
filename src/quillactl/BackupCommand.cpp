#include "quillactl/BackupCommand.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"
#include "backup/DiaryPlacement.h"
#include "quillactl/ConsistentRead.h"
#include "quillactl/ExitCode.h"

#include <algorithm>
#include <sys/stat.h>

namespace quilla::ctl {

namespace {

using namespace quilla::backup;
using quilla::storage::FileSystem;

bool IsFolder(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

void Forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int BackupCommand::Backup(const DiaryLocation& diary, const Options& options,
                          PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    return options.encrypt ? BackupSealed(diary, options, passwords, out, err)
                           : BackupFolder(diary, options, out, err);
}

int BackupCommand::BackupFolder(const DiaryLocation& diary, const Options& options,
                                std::ostream& out, std::ostream& err)
{
    DiarySet set;
    std::string error;
    if (!DiarySet::Describe(diary.IndexPath(), set, error)) {
        err << "quillactl: " << error << '\n';
        return kExitNoDiary;
    }
    if (!IsFolder(options.destination)) {
        err << "quillactl: the destination " << options.destination << " is not a folder\n";
        return kExitUsage;
    }
    if (!BackupMaker::FolderAllowed(set, options.destination, error)) {
        err << "quillactl: " << error << '\n';
        return kExitUsage;
    }
    DiaryPlacement place(FileSystem::Default(), options.destination, set.Name());
    BackupManifest manifest;
    std::string failed;
    bool gaveUp = false;
    // Each attempt copies into the staging folder; only a copy of one state is switched in.
    const int status = ConsistentRead::Run(
        diary, out, err,
        [&](FileSystem& fs, std::ostream&, std::ostream& e) {
            if (fs.Exists(set.JournalPath())) {
                e << "quillactl: "
                  << ConsistentRead::InterruptedSwitchMessage(
                         *diary.Open(StorageReporter::Default(), &fs))
                  << '\n';
                return static_cast<int>(kExitProblems);
            }
            std::string why;
            if (!place.Prepare(why)) {
                e << "quillactl: cannot prepare the backup in " << options.destination << ": "
                  << why << '\n';
                return static_cast<int>(kExitProblems);
            }
            BackupMaker maker(fs, FileSystem::Default());
            if (!maker.Stage(set, place.StagingFolder(), true, manifest, failed, why)) {
                place.Abandon();
                e << "quillactl: " << BackupMaker::FailureText(failed, why)
                  << "; the older backup there is unchanged\n";
                return static_cast<int>(kExitProblems);
            }
            return static_cast<int>(kExitOk);
        },
        &gaveUp);
    if (status != kExitOk || gaveUp) {
        place.Abandon();
        return status == kExitOk ? static_cast<int>(kExitProblems) : status;
    }
    if (!place.Switch(failed, error)) {
        err << "quillactl: " << BackupMaker::FailureText(failed, error)
            << "; the older backup there is unchanged\n";
        return kExitProblems;
    }
    out << "backed up " << manifest.entries << " entries, " << manifest.files.size() << " files, "
        << manifest.TotalSize() << " bytes to " << place.TargetIndex() << '\n';
    return kExitOk;
}

int BackupCommand::BackupSealed(const DiaryLocation& diary, const Options& options,
                                PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    DiarySet set;
    std::string error;
    if (!DiarySet::Describe(diary.IndexPath(), set, error)) {
        err << "quillactl: " << error << '\n';
        return kExitNoDiary;
    }
    const std::string archive =
        IsFolder(options.destination)
            ? JoinPath(options.destination, set.Name() + BackupArchive::kExtension)
            : options.destination;
    std::string passphrase;
    const PasswordSource::Result got =
        passwords.Obtain(options.passwordFile, set.Name(), passphrase, error);
    if (got != PasswordSource::Result::Ok || passphrase.empty()) {
        Forget(passphrase);
        err << "quillactl: an encrypted backup needs a passphrase"
            << (error.empty() ? std::string() : ": " + error) << '\n';
        return got == PasswordSource::Result::UnreadableFile ? kExitUsage : kExitWrongPassword;
    }
    // Sealed beside the destination under a name of its own; renamed over it when whole and
    // read from one state of the diary.
    const std::string sealing = JoinPath(FolderOf(archive), ".quilla-sealing.tmp");
    BackupManifest manifest;
    bool gaveUp = false;
    const int status = ConsistentRead::Run(
        diary, out, err,
        [&](FileSystem& fs, std::ostream&, std::ostream& e) {
            if (fs.Exists(set.JournalPath())) {
                e << "quillactl: "
                  << ConsistentRead::InterruptedSwitchMessage(
                         *diary.Open(StorageReporter::Default(), &fs))
                  << '\n';
                return static_cast<int>(kExitProblems);
            }
            std::string why;
            const BackupArchive::Outcome o =
                BackupArchive::Write(set, sealing, passphrase, KeyCost::Moderate(), fs,
                                     FileSystem::Default(), manifest, why);
            if (o != BackupArchive::Outcome::Ok) {
                e << "quillactl: cannot write the archive " << archive << ": " << why << '\n';
                return static_cast<int>(kExitProblems);
            }
            return static_cast<int>(kExitOk);
        },
        &gaveUp);
    Forget(passphrase);
    std::string ignored;
    if (status != kExitOk || gaveUp) {
        FileSystem::Default().Remove(sealing, ignored);
        return status == kExitOk ? static_cast<int>(kExitProblems) : status;
    }
    if (!FileSystem::Default().Rename(sealing, archive, error)) {
        FileSystem::Default().Remove(sealing, ignored);
        err << "quillactl: cannot write the archive " << archive << ": " << error << '\n';
        return kExitProblems;
    }
    FileSystem::Default().SyncDirectory(FolderOf(archive), ignored);
    out << "sealed " << manifest.entries << " entries, " << manifest.files.size() << " files, "
        << manifest.TotalSize() << " bytes into " << archive << '\n';
    return kExitOk;
}

int BackupCommand::Restore(const std::string& source, const Options& options,
                           PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    if (!Exists(source)) {
        err << "quillactl: there is no backup " << source << '\n';
        return kExitNoDiary;
    }
    const bool sealed = BackupArchive::LooksLikeArchive(source);
    std::string passphrase;
    std::string error;
    std::string name;
    if (sealed) {
        const PasswordSource::Result got = passwords.Obtain(
            options.passwordFile, source.substr(source.find_last_of('/') + 1), passphrase, error);
        if (got != PasswordSource::Result::Ok) {
            err << "quillactl: " << error << '\n';
            return got == PasswordSource::Result::UnreadableFile ? kExitUsage : kExitWrongPassword;
        }
    } else {
        DiarySet set;
        if (!DiarySet::Describe(source, set, error)) {
            err << "quillactl: " << source << ": " << error << '\n';
            return kExitUsage;
        }
        name = set.Name();
    }

    // Everything is checked before the destination is even worked out.
    DiaryCheckResult checked;
    const BackupRestore::Outcome verdict = BackupRestore::Check(source, passphrase, checked);
    if (verdict != BackupRestore::Outcome::Ok) {
        Forget(passphrase);
        for (const std::string& p : checked.problems) {
            err << "quillactl: " << p << '\n';
        }
        err << "quillactl: nothing was restored\n";
        return verdict == BackupRestore::Outcome::WrongPassphrase ? kExitWrongPassword
                                                                  : kExitProblems;
    }
    if (sealed) {
        name = checked.manifest.name;
    }

    RestoreRequest request;
    request.source = source;
    request.passphrase = passphrase;
    Forget(passphrase);
    if (IsFolder(options.destination)) {
        request.destFolder = options.destination;
        request.destName = name;
    } else {
        const std::string& d = options.destination;
        const auto slash = d.find_last_of('/');
        const std::string file = slash == std::string::npos ? d : d.substr(slash + 1);
        if (!file.ends_with(".qli") || file.size() <= 4) {
            Forget(request.passphrase);
            err << "quillactl: the destination must be a folder or a diary's index file "
                   "(NAME.qli)\n";
            return kExitUsage;
        }
        request.destFolder = FolderOf(d);
        request.destName = file.substr(0, file.size() - 4);
    }
    const std::string index = JoinPath(request.destFolder, request.destName + ".qli");
    if (Exists(index) || Exists(JoinPath(request.destFolder, request.destName))) {
        Forget(request.passphrase);
        err << "quillactl: will not replace the diary " << index
            << ": restore under another name, or move that diary away first\n";
        return kExitUsage;
    }
    std::string failed;
    const BackupRestore::Outcome o =
        BackupRestore::Restore(request, FileSystem::Default(), checked, failed, error);
    Forget(request.passphrase);
    if (o != BackupRestore::Outcome::Ok) {
        err << "quillactl: " << BackupMaker::FailureText(failed, error)
            << "; nothing was restored\n";
        return o == BackupRestore::Outcome::WrongPassphrase ? kExitWrongPassword : kExitProblems;
    }
    out << "restored " << checked.entries << " entries to " << index << '\n';
    return kExitOk;
}

} // namespace quilla::ctl
