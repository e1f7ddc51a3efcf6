// What backup makes, restore takes, and nothing else: two restores at once, restores stopped
// at every step, crafted lists of files and folders built by hand, damaged files.

#include "BackupFixture.h"
#include "FailingFileSystem.h"
#include "backup/ArchiveSealing.h"
#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"
#include "backup/DiaryPlacement.h"
#include "storage/TextProtection.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quilla::backup;
using quilla::storage::FileSystem;

class RestoreSafetyTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        FillDiary("kept");
        ASSERT_TRUE(DiarySet::Describe(indexPath, diary, error));
    }
    void MakeFolderBackup()
    {
        BackupManifest manifest;
        BackupMaker maker(FileSystem::Default(), FileSystem::Default());
        ASSERT_TRUE(maker.BackupToFolder(diary, dest, manifest, failed, error)) << error;
    }
    std::string MakeArchive(const std::string& passphrase = "correct horse")
    {
        const std::string archive = dest + "/Travel" + BackupArchive::kExtension;
        BackupManifest manifest;
        EXPECT_EQ(BackupArchive::Write(diary, archive, passphrase, KeyCost::Minimal(),
                                       FileSystem::Default(), FileSystem::Default(), manifest,
                                       error),
                  BackupArchive::Outcome::Ok)
            << error;
        return archive;
    }
    BackupRestore::Outcome Restore(const std::string& source, const std::string& name,
                                   bool partial = false, FileSystem& fs = FileSystem::Default())
    {
        RestoreRequest request{source, "correct horse", folder, name};
        request.partial = partial;
        return BackupRestore::Restore(request, fs, result, failed, error);
    }
    std::int64_t EntriesOf(const std::string& index) { return CheckDiary(index).entries; }

    DiarySet diary;
    DiaryCheckResult result;
    std::string failed;
    std::string error;
};

// Two processes restore the same backup to the same new name at once: one diary is made, the
// other restore is refused, and the diary made is never removed again.
TEST_F(RestoreSafetyTest, TwoRestoresToOneNameMakeOneDiaryAndRefuseTheOther)
{
    const std::string archive = MakeArchive();
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(folder + "/Copy");
        fs::remove(folder + "/Copy.qli");
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                _exit(Restore(archive, "Copy") == BackupRestore::Outcome::Ok ? 0 : 1);
            }
        }
        int made = 0;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            made += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
        }
        EXPECT_EQ(made, 1) << "round " << round;
        EXPECT_EQ(EntriesOf(folder + "/Copy.qli"), 2) << "round " << round;
        EXPECT_TRUE(CheckDiary(folder + "/Copy.qli").Sound());
    }
    // Later, with the name taken, nothing is replaced.
    EXPECT_EQ(Restore(archive, "Copy"), BackupRestore::Outcome::Exists);
}

// A restore stopped dead after each of its file steps: the next reader of the destination
// finishes or clears what it left, and then there is either no diary of that name or a whole
// one, never an index without its folder.
TEST_F(RestoreSafetyTest, ARestoreStoppedAtAnyStepLeavesNoHalfDiary)
{
    MakeFolderBackup();
    FailingFileSystem counting;
    ASSERT_EQ(Restore(dest + "/Travel.qli", "Copy", false, counting), BackupRestore::Outcome::Ok)
        << error;
    const int steps = counting.Seen();
    ASSERT_GT(steps, 10);
    int whole = 0;
    for (int k = 1; k <= steps; ++k) {
        fs::remove_all(folder + "/Copy");
        fs::remove(folder + "/Copy.qli");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileSystem dying;
            dying.CrashAfter(k);
            Restore(dest + "/Travel.qli", "Copy", false, dying);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string when = "stopped after step " + std::to_string(k);
        std::string why;
        EXPECT_NE(DiaryPlacement::FinishInterrupted(folder + "/Copy.qli", why),
                  DiaryPlacement::Leftover::Failed)
            << when << ": " << why;
        const bool index = fs::exists(folder + "/Copy.qli");
        const bool companion = fs::exists(folder + "/Copy");
        EXPECT_EQ(index, companion) << when;
        if (index) {
            ++whole;
            EXPECT_TRUE(CheckDiary(folder + "/Copy.qli").Sound()) << when;
            EXPECT_EQ(EntriesOf(folder + "/Copy.qli"), 2) << when;
        } else {
            // A retry restores it.
            EXPECT_EQ(Restore(dest + "/Travel.qli", "Copy"), BackupRestore::Outcome::Ok)
                << when << ": " << error;
        }
    }
    EXPECT_GT(whole, 0);
}

// Lists of files that this program never writes: names outside the diary's own, names that
// would print terminal commands or break lines, counts that are only claims.
TEST_F(RestoreSafetyTest, CraftedListsOfFilesAreRefused)
{
    const std::string digest(64, 'a');
    const struct
    {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"the diary's own files",
         "quilla-backup 1\nname S\nfile 0 " + digest + " S.qli\nfile 0 " + digest + " S/S.qld\n",
         true},
        {"an index inside the folder", "quilla-backup 1\nname S\nfile 0 " + digest + " S/S.qli\n",
         false},
        {"a letter no file has", "quilla-backup 1\nname S\nfile 0 " + digest + " S/S.qlz\n", false},
        {"a way out", "quilla-backup 1\nname S\nfile 0 " + digest + " S/../S.qld\n", false},
        {"a terminal escape in the name",
         "quilla-backup 1\nname S\x1b]0;owned\x07\nfile 0 " + digest + " S\x1b]0;owned\x07.qli\n",
         false},
        {"a C1 control in the name",
         "quilla-backup 1\nname S\xc2\x9b\nfile 0 " + digest + " S\xc2\x9b.qli\n", false},
        {"bytes that are no text", "quilla-backup 1\nname S\xff\nfile 0 " + digest + " S\xff.qli\n",
         false},
    };
    for (const auto& c : cases) {
        BackupManifest manifest;
        EXPECT_EQ(BackupManifest::Parse(c.text, manifest), c.accepted) << c.what;
    }
    EXPECT_EQ(RenamedRelative("S/S.qli", "S", "T"), "");
    EXPECT_EQ(RenamedRelative("S/S.qld", "S", "T"), "T/T.qld");
}

// A folder backup is taken only with its list of files, never through a link, and a file
// the engine accepts never blocks it; damaged files are named and, asked for, left out.
TEST_F(RestoreSafetyTest, AFolderBackupIsTakenAsItWasMadeAndNoOtherWay)
{
    WriteBytes(folder + "/secret-key.txt", "the user's secret");
    auto rebuild = [&] {
        fs::remove_all(dest);
        fs::create_directory(dest);
        fs::remove_all(folder + "/Copy");
        fs::remove(folder + "/Copy.qli");
        MakeFolderBackup();
    };

    rebuild();
    fs::remove(dest + "/Travel/.quilla-backup");
    EXPECT_EQ(Restore(dest + "/Travel.qli", "Copy"), BackupRestore::Outcome::Refused);
    EXPECT_NE(result.problems.front().find("list of files"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "/Copy.qli"));

    // A pad file made a link to a secret: refused; with --partial the rest comes back and the
    // secret does not.
    rebuild();
    fs::remove(dest + "/Travel/Travel.ql0");
    fs::create_symlink(folder + "/secret-key.txt", dest + "/Travel/Travel.ql0");
    EXPECT_EQ(Restore(dest + "/Travel.qli", "Copy"), BackupRestore::Outcome::Refused);
    EXPECT_TRUE(result.OnlyDamagedFiles());
    EXPECT_FALSE(fs::exists(folder + "/Copy"));
    ASSERT_EQ(Restore(dest + "/Travel.qli", "Copy", true), BackupRestore::Outcome::Ok) << error;
    EXPECT_FALSE(fs::exists(folder + "/Copy/Copy.ql0"));
    EXPECT_EQ(result.entries, 2);

    // Graph settings longer than their record: the engine reads the first part, so it restores.
    fs::remove_all(folder + "/Copy");
    fs::remove(folder + "/Copy.qli");
    WriteBytes(diaryDir + "/Travel.qlg", std::string(1024, '\1'));
    rebuild();
    ASSERT_EQ(Restore(dest + "/Travel.qli", "Copy"), BackupRestore::Outcome::Ok)
        << (result.problems.empty() ? error : result.problems.front());

    // A damaged voice clip is found at backup time and again at restore time.
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(false));
    db->entry.SetHasVoice(true);
    db->entry.SetVoice(0, 64);
    ASSERT_TRUE(db->WriteEntryRecord(0));
    std::string noise(64, 'x');
    quilla::storage::MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(noise.data()), noise.size());
    WriteBytes(diaryDir + "/Travel.qlv", noise);
    fs::remove_all(dest);
    fs::create_directory(dest);
    BackupManifest manifest;
    BackupMaker maker(FileSystem::Default(), FileSystem::Default());
    ASSERT_TRUE(maker.BackupToFolder(diary, dest, manifest, failed, error)) << error;
    ASSERT_EQ(maker.Warnings().size(), 1U);
    EXPECT_NE(maker.Warnings().front().find("voice clip"), std::string::npos);
    fs::remove_all(folder + "/Copy");
    fs::remove(folder + "/Copy.qli");
    EXPECT_EQ(Restore(dest + "/Travel.qli", "Copy"), BackupRestore::Outcome::Refused);
    EXPECT_FALSE(fs::exists(folder + "/Copy.qli"));
    EXPECT_EQ(Restore(dest + "/Travel.qli", "Copy", true), BackupRestore::Outcome::Ok) << error;
    EXPECT_FALSE(fs::exists(folder + "/Copy/Copy.qlv"));
}

TEST_F(RestoreSafetyTest, ADiaryWhoseNameBreaksLinesIsRefusedAtBackupTime)
{
    const std::string odd = folder + "/Two\nLines.qli";
    fs::copy_file(indexPath, odd);
    DiarySet set;
    ASSERT_TRUE(DiarySet::Describe(odd, set, error));
    BackupManifest manifest;
    BackupMaker maker(FileSystem::Default(), FileSystem::Default());
    EXPECT_FALSE(maker.BackupToFolder(set, dest, manifest, failed, error));
    EXPECT_NE(error.find("line break"), std::string::npos) << error;
    EXPECT_NE(BackupArchive::Write(set, dest + "/x.qlsealed", "correct horse", KeyCost::Minimal(),
                                   FileSystem::Default(), FileSystem::Default(), manifest, error),
              BackupArchive::Outcome::Ok);
    EXPECT_FALSE(fs::exists(dest + "/Two\nLines.qli"));
}

// Two sealings into one folder at once each leave an archive that opens with its own
// passphrase and holds its own diary; a sealing killed on its way leaves a temporary file that
// the next run removes.
TEST_F(RestoreSafetyTest, SealingsIntoOneFolderNeverMix)
{
    AddEntry(1700172800, "secret", "third");
    const std::string other = folder + "/Other.qli";
    fs::copy_file(indexPath, other);
    fs::copy(diaryDir, folder + "/Other", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(folder + "/Other")) {
        const std::string n = e.path().filename().string();
        fs::rename(e.path(), folder + "/Other/Other" + n.substr(6));
    }
    const std::string archive = dest + "/one.qlsealed";
    const pid_t a = ::fork();
    if (a == 0) {
        _exit(MakeArchive("passphrase A") == "" ? 1 : 0);
    }
    const pid_t b = ::fork();
    if (b == 0) {
        DiarySet set;
        BackupManifest manifest;
        std::string e;
        DiarySet::Describe(other, set, e);
        _exit(BackupArchive::Write(set, dest + "/Travel.qlsealed", "passphrase B",
                                   KeyCost::Minimal(), FileSystem::Default(), FileSystem::Default(),
                                   manifest, e) == BackupArchive::Outcome::Ok
                  ? 0
                  : 1);
    }
    int sa = 0;
    int sb = 0;
    ::waitpid(a, &sa, 0);
    ::waitpid(b, &sb, 0);
    // Whichever finished, the archive holds one diary under that one's passphrase.
    BackupManifest manifest;
    const bool isA = BackupArchive::Verify(dest + "/Travel.qlsealed", std::string("passphrase A"),
                                           manifest, error) == BackupArchive::Outcome::Ok;
    const bool isB = BackupArchive::Verify(dest + "/Travel.qlsealed", std::string("passphrase B"),
                                           manifest, error) == BackupArchive::Outcome::Ok;
    EXPECT_TRUE(isA != isB);
    EXPECT_EQ(manifest.name, isA ? "Travel" : "Other");

    WriteBytes(dest + "/.QLBabc123.tmp", "left by a killed run");
    WriteBytes(dest + "/.QLXabc123.tmp", "not ours to remove");
    MakeArchive();
    EXPECT_FALSE(fs::exists(dest + "/.QLBabc123.tmp"));
    EXPECT_TRUE(fs::exists(dest + "/.QLXabc123.tmp"));
    (void)archive;
}
