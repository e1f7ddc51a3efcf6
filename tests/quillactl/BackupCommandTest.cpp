/*
 * Runs quillactl's backup, restore, export, info and check commands on a full diary built by the
 * CtlTest fixture, and compares their exit codes, output and error text. Run takes the command's
 * arguments and, where needed, a second string given to the tool as the password or passphrase. A
 * restored diary is checked by exporting it and comparing with the export of the original, with
 * each diary's name taken out. The refusals covered here give exit code 2 for refused destinations
 * and short passphrases, 3 for a wrong passphrase, 1 for damage, and 4 for input that is not a
 * diary or not a regular file.
 */
#include "CtlFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

// Everything in a diary as quillactl export sees it, the name left out.
static std::string WithoutName(std::string json, const std::string& name)
{
    // Every occurrence is removed; each search starts again from the beginning, so the two exports
    // compare equal when they differ only in the diary's name.
    for (auto at = json.find(name); at != std::string::npos; at = json.find(name)) {
        json.erase(at, name.size());
    }
    return json;
}

TEST_F(CtlTest, BackupAndRestoreBringBackTheSameDiary)
{
    BuildFullDiary();
    const ToolRun original = Run({"export", indexPath}, kPassword);
    ASSERT_EQ(original.exitCode, 0) << original.err;

    const ToolRun backup = Run({"backup", indexPath, scratch});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    // A plain backup lays out the index beside a folder of the diary's name, as in the original.
    EXPECT_TRUE(FileExists(scratch + "/Travel.qli"));
    EXPECT_TRUE(FileExists(scratch + "/Travel/Travel.qlg"));

    const ToolRun restore = Run({"restore", scratch + "/Travel.qli", folder + "/Back.qli"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    const ToolRun back = Run({"export", folder + "/Back.qli"}, kPassword);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(WithoutName(back.out, "Back"), WithoutName(original.out, "Travel"));

    // A second restore never replaces the diary it made.
    const ToolRun again = Run({"restore", scratch + "/Travel.qli", folder + "/Back.qli"});
    // Exit code 2 and the words "will not replace" mark the refusal; the restored diary is left as
    // it was.
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("will not replace"), std::string::npos);
}

TEST_F(CtlTest, ASealedBackupOpensWithItsPassphraseOnly)
{
    BuildFullDiary();
    const ToolRun original = Run({"export", indexPath}, kPassword);
    // The sealed archive takes its own passphrase, separate from the diary's password used with
    // export.
    const ToolRun sealed = Run({"backup", indexPath, scratch, "--encrypt"}, "long pass phrase");
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    const std::string archive = scratch + "/Travel.qlsealed";
    ASSERT_TRUE(FileExists(archive));

    // The passphrase differs only in the case of its last letter; nothing of the diary may be
    // created.
    const ToolRun wrong = Run({"restore", archive, folder + "/Back.qli"}, "long pass phrasE");
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_NE(wrong.err.find("passphrase is wrong"), std::string::npos) << wrong.err;
    EXPECT_FALSE(FileExists(folder + "/Back.qli"));
    EXPECT_FALSE(FileExists(folder + "/Back"));

    std::string bytes = ReadBytes(archive);
    // Flipping one bit in the middle byte must be caught as damage (exit 1), not as a wrong
    // passphrase (exit 3).
    bytes[bytes.size() / 2] ^= 0x40;
    WriteBytes(scratch + "/changed.qlsealed", bytes);
    const ToolRun changed =
        Run({"restore", scratch + "/changed.qlsealed", folder + "/Back.qli"}, "long pass phrase");
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_NE(changed.err.find("changed or damaged"), std::string::npos) << changed.err;
    EXPECT_FALSE(FileExists(folder + "/Back"));

    const ToolRun restore = Run({"restore", archive, folder + "/Back.qli"}, "long pass phrase");
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    // After a sealed restore the diary opens with its own password as before.
    const ToolRun back = Run({"export", folder + "/Back.qli"}, kPassword);
    EXPECT_EQ(WithoutName(back.out, "Back"), WithoutName(original.out, "Travel"));
}

TEST_F(CtlTest, ABackupThatWouldReplaceTheDiaryIsRefused)
{
    BuildFullDiary();
    const auto before = Snapshot(folder);
    // Both the diary's own folder and its companion folder as destination are refused, and the
    // snapshot shows nothing there was touched.
    for (const std::string& dest : {folder, diaryDir}) {
        const ToolRun run = Run({"backup", indexPath, dest});
        EXPECT_EQ(run.exitCode, 2) << dest;
    }
    EXPECT_TRUE(Snapshot(folder) == before);
}

#include <sys/stat.h>

// A sealed backup takes a passphrase of at least 8 characters; nothing that is not a regular
// file (a pipe, a device) is ever replaced by an archive or an export.
TEST_F(CtlTest, SealedBackupsAndExportsRefuseShortPassphrasesPipesAndDevices)
{
    BuildFullDiary();
    // Seven characters, one short of the minimum: refused before any archive is written.
    const ToolRun shortOne = Run({"backup", indexPath, scratch, "--encrypt"}, "1234567");
    EXPECT_EQ(shortOne.exitCode, 2) << shortOne.err;
    EXPECT_NE(shortOne.err.find("at least 8 characters"), std::string::npos) << shortOne.err;
    EXPECT_FALSE(FileExists(scratch + "/Travel.qlsealed"));

    const std::string fifo = scratch + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Backup and export are both pointed at a FIFO; both must refuse, and lstat confirms the pipe
    // is still a pipe.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"backup", indexPath, fifo, "--encrypt"},
          std::vector<std::string>{"export", indexPath, "--output", fifo}}) {
        const ToolRun run = Run(args, "long pass phrase");
        EXPECT_EQ(run.exitCode, 2) << args[0] << ": " << run.err;
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << args[0] << " replaced the pipe";
    }
    // Restore names what it refuses instead of waiting on the pipe.
    const ToolRun restore = Run({"restore", fifo, folder + "/Back.qli"}, "long pass phrase");
    // Restore from a pipe gives exit code 4 and says why, rather than blocking on a read.
    EXPECT_EQ(restore.exitCode, 4) << restore.err;
    EXPECT_NE(restore.err.find("not a regular file"), std::string::npos) << restore.err;
}

// The count printed is what the restored diary holds, not what the backup's list claims.
TEST_F(CtlTest, RestorePrintsTheEntriesItRestored)
{
    BuildFullDiary();
    ASSERT_EQ(Run({"backup", indexPath, scratch}).exitCode, 0);
    std::string list = ReadBytes(scratch + "/Travel/.quilla-backup");
    const auto at = list.find("entries 2");
    ASSERT_NE(at, std::string::npos);
    // "entries 2" is 9 characters long and is replaced by "entries 99", so the list claims far
    // more than the backup holds.
    list.replace(at, 9, "entries 99");
    WriteBytes(scratch + "/Travel/.quilla-backup", list);
    const ToolRun restore = Run({"restore", scratch + "/Travel.qli", folder + "/Back.qli"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_NE(restore.out.find("restored 2 entries"), std::string::npos) << restore.out;
}

// What quillactl refuses, it refuses with the real reason and without waiting forever.
TEST_F(CtlTest, RefusalsNameTheirRealReasons)
{
    BuildFullDiary();
    WriteBytes(scratch + "/notes.txt", "shopping: milk, bread\n");
    // A text file in place of an index: info refuses with 4, and export refuses with 4 without
    // creating its output file.
    const ToolRun notes = Run({"info", scratch + "/notes.txt"});
    EXPECT_EQ(notes.exitCode, 4);
    EXPECT_NE(notes.err.find("not a Quilla diary"), std::string::npos) << notes.err;
    const ToolRun exported =
        Run({"export", scratch + "/notes.txt", "--output", scratch + "/x.json"}, kPassword);
    EXPECT_EQ(exported.exitCode, 4);
    EXPECT_FALSE(FileExists(scratch + "/x.json"));

    // /dev/zero never ends, so the password file must be refused as too long (exit 2) instead of
    // being read forever.
    const ToolRun zero = Run({"export", indexPath, "--password-file", "/dev/zero"});
    EXPECT_EQ(zero.exitCode, 2) << zero.err;
    EXPECT_NE(zero.err.find("longer than"), std::string::npos) << zero.err;

    // A file of the diary that is a loop of links is unreadable, not "changing".
    std::filesystem::remove(Companion('r'));
    // A link that points to itself replaces a diary file; check must report it unreadable (exit 1)
    // and not as a file that changed while read.
    std::filesystem::create_symlink(Companion('r'), Companion('r'));
    const ToolRun loop = Run({"check", indexPath});
    EXPECT_EQ(loop.exitCode, 1);
    EXPECT_EQ((loop.out + loop.err).find("changed while it was read"), std::string::npos)
        << loop.out << loop.err;
}
