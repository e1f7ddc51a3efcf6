/*
 * Carries out the backup and restore commands and turns their outcomes into messages and exit
 * codes. A plain backup stages a copy in the destination folder and switches it in. A sealed
 * backup derives a key once and writes an encrypted archive. Both read the diary inside
 * ConsistentRead::Run, whose attempt lambda may run more than once and stops on a pending journal.
 * Restore checks source and destination, opens and checks the backup, then writes it out,
 * optionally without damaged files; passphrases are wiped with Forget once used.
 */
#include "quillactl/BackupCommand.h"

#include "backup/ArchiveSealing.h"
#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"
#include "backup/DiaryName.h"
#include "backup/DiaryPlacement.h"
#include "quillactl/ConsistentRead.h"
#include "quillactl/ExitCode.h"
#include "quillactl/PassphraseStrength.h"

#include <algorithm>
#include <sys/stat.h>

namespace quilla::ctl {

namespace {

using namespace quilla::backup;
using quilla::storage::FileSystem;

// stat follows symbolic links, so a link to a folder counts as a folder; a missing path is not
// one.
bool IsFolder(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Overwrites the characters with zeros before clearing, so the passphrase does not stay in the
// string's buffer.
void Forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// "a/b.qli" gives "a", "/b.qli" gives "/", and "b.qli" gives ".".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A journal beside the index means a change to the diary did not complete. The diary is opened
// only to word that message, and the attempt ends with kExitProblems.
int InterruptedChange(const DiaryLocation& diary, FileSystem& fs, std::ostream& e)
{
    e << "quillactl: "
      << ConsistentRead::InterruptedSwitchMessage(*diary.Open(StorageReporter::Default(), &fs))
      << '\n';
    return static_cast<int>(kExitProblems);
}

} // namespace

int BackupCommand::Backup(const DiaryLocation& diary, const Options& options,
                          PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    // The encrypt option alone picks between an archive and a copy in a folder.
    return options.encrypt ? BackupSealed(diary, options, passwords, out, err)
                           : BackupFolder(diary, options, out, err);
}

int BackupCommand::BackupFolder(const DiaryLocation& diary, const Options& options,
                                std::ostream& out, std::ostream& err)
{
    DiarySet set;
    std::string error;
    // An index that cannot be described is reported as no diary.
    if (!DiarySet::Describe(diary.IndexPath(), set, error)) {
        err << "quillactl: " << error << '\n';
        return kExitNoDiary;
    }
    if (!IsFolder(options.destination)) {
        err << "quillactl: the destination " << options.destination << " is not a folder\n";
        return kExitUsage;
    }
    // Refusals of the folder itself are usage errors, given before any lock or copy.
    if (!BackupMaker::FolderAllowed(set, options.destination, error)) {
        err << "quillactl: " << error << '\n';
        return kExitUsage;
    }
    // The folder's lock is taken before the diary is read and held until the switch.
    DiaryPlacement place(FileSystem::Default(), options.destination, set.Name());
    if (!place.Prepare(error)) {
        err << "quillactl: cannot prepare the backup in " << options.destination << ": " << error
            << '\n';
        return kExitProblems;
    }
    BackupManifest manifest;
    std::string failed;
    std::vector<std::string> warnings;
    bool gaveUp = false;
    // Each attempt copies into the staging folder; only a copy of one state is switched in.
    const int status = ConsistentRead::Run(
        diary, out, err,
        [&](FileSystem& fs, std::ostream&, std::ostream& e) {
            // Checked in every attempt: a journal that appears between attempts stops the backup
            // instead of copying a half-made change.
            if (fs.Exists(set.JournalPath())) {
                return InterruptedChange(diary, fs, e);
            }
            std::string why;
            // Prepare runs again in each attempt, before anything is staged.
            if (!place.Prepare(why)) {
                e << "quillactl: cannot prepare the backup in " << options.destination << ": "
                  << why << '\n';
                return static_cast<int>(kExitProblems);
            }
            BackupMaker maker(fs, FileSystem::Default());
            if (!maker.Stage(set, place.StagingFolder(), true, manifest, failed, why, {},
                             options.destination)) {
                // A failed staging abandons the staging folder; the older backup at the
                // destination is left as it is.
                place.Abandon();
                e << "quillactl: " << BackupMaker::FailureText(failed, why)
                  << "; the older backup there is unchanged\n";
                return static_cast<int>(kExitProblems);
            }
            // Keeps only the warnings of the attempt that succeeded, replacing any earlier ones.
            warnings = maker.Warnings();
            return static_cast<int>(kExitOk);
        },
        &gaveUp);
    // ConsistentRead can return success with gaveUp set; the staging is then dropped and
    // kExitProblems returned.
    if (status != kExitOk || gaveUp) {
        place.Abandon();
        return status == kExitOk ? static_cast<int>(kExitProblems) : status;
    }
    // The switch is reached only after an attempt staged a complete copy.
    if (!place.Switch(failed, error)) {
        err << "quillactl: " << BackupMaker::FailureText(failed, error)
            << "; the older backup there is unchanged\n";
        return kExitProblems;
    }
    out << "backed up " << manifest.entries << " entries, " << manifest.files.size() << " files, "
        << manifest.TotalSize() << " bytes to " << place.TargetIndex() << '\n';
    // Told now rather than at the restore: the copy holds these files as they are.
    for (const std::string& w : warnings) {
        err << "quillactl: damaged in the diary (backed up as it is): " << w << '\n';
    }
    // Damaged files still give a finished backup, but the exit code reports problems.
    return warnings.empty() ? kExitOk : kExitProblems;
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
    // A folder destination gets "<name><extension>" inside it; any other path is taken as the
    // archive's own name.
    const std::string archive =
        IsFolder(options.destination)
            ? JoinPath(options.destination, set.Name() + BackupArchive::kExtension)
            : options.destination;
    // The lock and a look at the archive's name before anybody types anything.
    ArchiveSealing sealing(FileSystem::Default(), archive);
    if (!sealing.Begin(error)) {
        err << "quillactl: will not write the archive: " << error << '\n';
        return kExitUsage;
    }
    std::string passphrase;
    const PasswordSource::Result got =
        passwords.ObtainPassphrase(options.passwordFile, true, passphrase, error);
    // An empty passphrase counts as none.
    if (got != PasswordSource::Result::Ok || passphrase.empty()) {
        Forget(passphrase);
        err << "quillactl: an encrypted backup needs a passphrase"
            << (error.empty() ? std::string() : ": " + error) << '\n';
        // An unreadable password file is a usage error; any other failure to get a passphrase ends
        // as a wrong password.
        return got == PasswordSource::Result::UnreadableFile ? kExitUsage : kExitWrongPassword;
    }
    // Counted in characters by PassphraseStrength; a short passphrase is refused before the slow
    // key derivation.
    if (PassphraseStrength::Characters(passphrase) <
        static_cast<std::size_t>(PassphraseStrength::kMinimumCharacters)) {
        Forget(passphrase);
        err << "quillactl: the passphrase of a sealed backup needs at least "
            << PassphraseStrength::kMinimumCharacters << " characters; nothing was written\n";
        return kExitUsage;
    }
    // The strength note is shown only to someone typing interactively.
    if (passwords.Interactive()) {
        err << "quillactl: " << PassphraseStrength::Describe(passphrase) << '\n';
    }
    // The one slow step, once: every attempt seals with this key.
    ArchiveKey key;
    const bool derived = ArchiveKey::ForSealing(passphrase, KeyCost::Moderate(), key, error);
    // The passphrase is wiped whether or not the key could be made.
    Forget(passphrase);
    if (!derived) {
        err << "quillactl: cannot seal the archive: " << error << '\n';
        return kExitProblems;
    }
    BackupManifest manifest;
    bool gaveUp = false;
    const int status = ConsistentRead::Run(
        diary, out, err,
        [&](FileSystem& fs, std::ostream&, std::ostream& e) {
            // The same journal check as the plain backup, run in each attempt.
            if (fs.Exists(set.JournalPath())) {
                return InterruptedChange(diary, fs, e);
            }
            std::string why;
            // The archive is put in place only by Commit, after a read that succeeded.
            if (sealing.Seal(set, key, fs, manifest, why) != BackupArchive::Outcome::Ok) {
                e << "quillactl: cannot write the archive " << archive << ": " << why << '\n';
                return static_cast<int>(kExitProblems);
            }
            return static_cast<int>(kExitOk);
        },
        &gaveUp);
    // Nothing is committed, so any older archive stays.
    if (status != kExitOk || gaveUp) {
        return status == kExitOk ? static_cast<int>(kExitProblems) : status;
    }
    if (sealing.Commit(key, manifest, error) != BackupArchive::Outcome::Ok) {
        err << "quillactl: cannot write the archive " << archive << ": " << error
            << "; an older archive there is unchanged\n";
        return kExitProblems;
    }
    out << "sealed " << manifest.entries << " entries, " << manifest.files.size() << " files, "
        << manifest.TotalSize() << " bytes into " << archive << '\n';
    return kExitOk;
}

int BackupCommand::Restore(const std::string& source, const Options& options,
                           PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    struct stat st
    {
    };
    // A missing source is reported as no diary.
    if (::stat(source.c_str(), &st) != 0) {
        err << "quillactl: there is no backup " << source << '\n';
        return kExitNoDiary;
    }
    // Folders and other non-regular files are refused; the message says what is accepted.
    if (!S_ISREG(st.st_mode)) {
        err << "quillactl: " << source
            << " is not a regular file; a backup is named by its NAME.qli or its sealed archive\n";
        return kExitNoDiary;
    }
    const bool sealed = BackupArchive::LooksLikeArchive(source);
    std::string passphrase;
    std::string error;
    // Only an archive asks for a passphrase; a plain backup hands an empty one to Open.
    if (sealed) {
        const PasswordSource::Result got =
            passwords.ObtainPassphrase(options.passwordFile, false, passphrase, error);
        if (got != PasswordSource::Result::Ok) {
            err << "quillactl: " << error << '\n';
            return got == PasswordSource::Result::UnreadableFile ? kExitUsage : kExitWrongPassword;
        }
    }

    // The destination's shape and name first: a name refused costs no key derivation.
    RestoreRequest request;
    request.partial = options.partial;
    // A folder keeps the backup's own name; any other destination must name an index file.
    if (IsFolder(options.destination)) {
        request.destFolder = options.destination;
    } else {
        const std::string& d = options.destination;
        const auto slash = d.find_last_of('/');
        const std::string file = slash == std::string::npos ? d : d.substr(slash + 1);
        std::string why;
        // "notes.qli" gives folder "." and name "notes"; ".qli" alone has nothing before the
        // extension and is refused.
        if (!file.ends_with(".qli") || file.size() <= 4) {
            Forget(passphrase);
            err << "quillactl: the destination must be a folder or a diary's index file "
                   "(NAME.qli)\n";
            return kExitUsage;
        }
        request.destFolder = FolderOf(d);
        request.destName = file.substr(0, file.size() - 4);
        // The name taken from the file is checked as a diary name before any key derivation.
        if (!AcceptableDiaryName(request.destName, why)) {
            Forget(passphrase);
            err << "quillactl: the diary's name " << why << '\n';
            return kExitUsage;
        }
    }

    // Everything is checked before anything is written; an archive's key is derived here once.
    BackupRestore restore;
    DiaryCheckResult checked;
    const BackupRestore::Outcome verdict = restore.Open(source, passphrase, checked);
    // Wiped right after Open, its only use.
    Forget(passphrase);
    // --partial helps only when the backup was refused and every problem is a damaged file; any
    // other refusal, a wrong passphrase included, still stops.
    const bool partialWill =
        options.partial && verdict == BackupRestore::Outcome::Refused && checked.OnlyDamagedFiles();
    if (verdict != BackupRestore::Outcome::Ok && !partialWill) {
        for (const std::string& p : checked.problems) {
            err << "quillactl: " << p << '\n';
        }
        err << "quillactl: nothing was restored"
            << (checked.OnlyDamagedFiles() ? "; --partial restores the rest without the damaged "
                                             "files"
                                           : "")
            << '\n';
        // A wrong passphrase has its own exit code; every other refusal is kExitProblems.
        return verdict == BackupRestore::Outcome::WrongPassphrase ? kExitWrongPassword
                                                                  : kExitProblems;
    }
    std::string failed;
    DiaryCheckResult restored;
    const BackupRestore::Outcome o =
        restore.RestoreTo(request, FileSystem::Default(), restored, failed, error);
    // The name shown is the requested one or, for a folder destination, the backup's own name,
    // joined to the destination folder with ".qli".
    const std::string index =
        JoinPath(request.destFolder,
                 (request.destName.empty() ? restore.Name() : request.destName) + ".qli");
    // An existing diary at the destination is a usage error, and nothing is replaced.
    if (o == BackupRestore::Outcome::Exists) {
        err << "quillactl: will not replace the diary " << index << ": " << error << '\n';
        return kExitUsage;
    }
    if (o != BackupRestore::Outcome::Ok) {
        for (const std::string& p : restored.problems) {
            err << "quillactl: " << p << '\n';
        }
        err << "quillactl: " << BackupMaker::FailureText(failed, error) << "; nothing was restored"
            << (restored.OnlyDamagedFiles() && !options.partial
                    ? "; --partial restores the rest without the damaged files"
                    : "")
            << '\n';
        return o == BackupRestore::Outcome::WrongPassphrase ? kExitWrongPassword : kExitProblems;
    }
    // What the restored diary holds, read back, not what the backup claims.
    out << "restored " << restored.entries << " entries to " << index << '\n';
    // A partial restore that succeeded still left files out; they are listed from the first check,
    // and the exit code reports problems.
    if (partialWill) {
        for (const FileProblem& p : checked.damaged) {
            err << "quillactl: left out: " << p.text << '\n';
        }
        return kExitProblems;
    }
    return kExitOk;
}

} // namespace quilla::ctl
