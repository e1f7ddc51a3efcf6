#include "BackupFixture.h"
#include "FailingFileSystem.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"
#include "backup/DiaryPlacement.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quilla::backup;

namespace {

bool Backup(const std::string& indexPath, const std::string& dest,
            quilla::storage::FileSystem& writeFs, std::string& failed, std::string& error)
{
    DiarySet diary;
    if (!DiarySet::Describe(indexPath, diary, error)) {
        return false;
    }
    BackupManifest manifest;
    BackupMaker maker(quilla::storage::FileSystem::Default(), writeFs);
    return maker.BackupToFolder(diary, dest, manifest, failed, error);
}

void PutTree(const std::string& root, const std::map<std::string, std::string>& files)
{
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& [name, bytes] : files) {
        fs::create_directories(fs::path(root + "/" + name).parent_path());
        WriteBytes(root + "/" + name, bytes);
    }
}

std::map<std::string, std::string> WithoutManifest(std::map<std::string, std::string> files)
{
    files.erase("Travel/" + std::string(BackupManifest::kFileName));
    return files;
}

// The scratch pad table of a copy names the copy's own pads, so it differs from the diary's.
std::map<std::string, std::string> WithoutPadTable(std::map<std::string, std::string> files)
{
    files.erase("Travel/Travel.qlt");
    return files;
}

} // namespace

TEST_F(BackupTest, ACopyHoldsEveryFileOfTheDiaryAndOpensAsOne)
{
    FillDiary("first");
    std::string failed;
    std::string error;
    ASSERT_TRUE(
        Backup(indexPath, dest + "/", quilla::storage::FileSystem::Default(), failed, error))
        << error;
    const auto copy = Tree(dest);
    // Graph settings and the scratch pad table too, not only the tables of records.
    EXPECT_EQ(copy.count("Travel/Travel.qlg"), 1U);
    EXPECT_EQ(copy.count("Travel/Travel.qlt"), 1U);
    EXPECT_EQ(WithoutPadTable(WithoutManifest(copy)), WithoutPadTable(DiaryFiles()));

    BackupManifest manifest;
    ASSERT_TRUE(BackupManifest::Parse(copy.at("Travel/.quilla-backup"), manifest));
    EXPECT_EQ(manifest.entries, 2);
    EXPECT_EQ(manifest.files.size(), DiaryFiles().size());

    CDiaryDatabase db(0, dest + "/Travel.qli", static_cast<std::uint16_t>(dest.size() + 8));
    ASSERT_TRUE(db.FirstEntry(true));
    EXPECT_EQ(db.EntryText(0), "first one");
    // Opened as a diary, the copy edits its own pads, never the original's.
    ASSERT_TRUE(db.ReadScratchPads());
    for (int i = 0; i < CDiaryDatabase::kPadFiles; ++i) {
        EXPECT_EQ(db.scratch_pads.Path(i), dest + "/Travel/Travel.ql" + std::to_string(i));
    }
    // The list of files holds the copy's own table, so the copy restores.
    DiaryCheckResult result;
    EXPECT_EQ(BackupRestore::Check(dest + "/Travel.qli", {}, result), BackupRestore::Outcome::Ok)
        << (result.problems.empty() ? std::string() : result.problems.front());
}

TEST_F(BackupTest, ACopyIntoTheDiarysOwnFoldersIsRefused)
{
    FillDiary("x");
    const auto before = DiaryFiles();
    for (const std::string& target : {folder, folder + "/.", diaryDir}) {
        std::string failed;
        std::string error;
        EXPECT_FALSE(
            Backup(indexPath, target, quilla::storage::FileSystem::Default(), failed, error))
            << target;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(DiaryFiles(), before);
}

// A failure at any step of the copy or the switch leaves the older backup whole and names the
// file; a stop at any step (a crash) leaves the older or the newer backup whole once the next
// run has tidied up, never a mix of the two.
TEST_F(BackupTest, AnInterruptedBackupLeavesTheOlderOneWhole)
{
    FillDiary("old");
    std::string failed;
    std::string error;
    ASSERT_TRUE(Backup(indexPath, dest, quilla::storage::FileSystem::Default(), failed, error));
    // The user keeps a note in the backup's folder: it survives every switch.
    WriteBytes(dest + "/Travel/notes.txt", "mine");
    WriteBytes(dest + "/Travel/more.txt", "also mine");
    const auto oldWithNote = Tree(dest);
    AddEntry(1700172800, "secret", "new three");
    WriteBytes(diaryDir + "/Travel.ql0", "pad text new");

    FailingFileSystem counting;
    ASSERT_TRUE(Backup(indexPath, dest, counting, failed, error)) << error;
    auto newCopy = Tree(dest);
    const int steps = counting.Seen();
    ASSERT_GT(steps, 20);
    EXPECT_EQ(newCopy.at("Travel/notes.txt"), "mine");
    newCopy.erase("Travel/.quilla-backup");
    newCopy.erase("Travel/Travel.qlt");
    EXPECT_EQ(newCopy, [&] {
        auto d = DiaryFiles();
        d.erase("Travel/Travel.qlt");
        d["Travel/notes.txt"] = "mine";
        d["Travel/more.txt"] = "also mine";
        return d;
    }());
    const auto newWithNote = Tree(dest);

    auto sameAsOld = [&](const std::map<std::string, std::string>& t) { return t == oldWithNote; };
    auto sameAsNew = [&](const std::map<std::string, std::string>& t) {
        auto a = t;
        auto b = newWithNote;
        // The manifest's time may differ from the counting run's.
        a.erase("Travel/.quilla-backup");
        b.erase("Travel/.quilla-backup");
        return a == b && t.count("Travel/.quilla-backup") == 1;
    };

    for (int k = 1; k <= steps; ++k) {
        const std::string when = "failure at step " + std::to_string(k);
        PutTree(dest, oldWithNote);
        FailingFileSystem failing;
        failing.FailAt(k);
        const bool ok = Backup(indexPath, dest, failing, failed, error);
        DiaryPlacement tidy(quilla::storage::FileSystem::Default(), dest, "Travel");
        ASSERT_TRUE(tidy.Recover(error)) << when << ": " << error;
        if (ok) {
            EXPECT_TRUE(sameAsNew(Tree(dest))) << when;
        } else {
            EXPECT_TRUE(sameAsOld(Tree(dest))) << when;
            EXPECT_FALSE(failed.empty()) << when;
            EXPECT_NE(
                BackupMaker::FailureText(failed, error).find(fs::path(failed).filename().string()),
                std::string::npos);
        }
    }

    for (int k = 1; k <= steps; ++k) {
        const std::string when = "stop after step " + std::to_string(k);
        PutTree(dest, oldWithNote);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileSystem dying;
            dying.CrashAfter(k);
            std::string f;
            std::string e;
            Backup(indexPath, dest, dying, f, e);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << when;
        // The next backup (or restore) tidies up first.
        DiaryPlacement tidy(quilla::storage::FileSystem::Default(), dest, "Travel");
        ASSERT_TRUE(tidy.Recover(error)) << when << ": " << error;
        const auto after = Tree(dest);
        EXPECT_TRUE(sameAsOld(after) || sameAsNew(after)) << when;
        for (const auto& e : fs::directory_iterator(dest)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "Travel.qli" || name == "Travel") << when << ": " << name;
        }
    }
}

#include "backup/BackupShelf.h"

TEST_F(BackupTest, TheShelfKeepsTheNewestAutomaticBackupsAndListsThemNewestFirst)
{
    FillDiary("x");
    DiarySet diary;
    std::string error;
    ASSERT_TRUE(DiarySet::Describe(indexPath, diary, error));
    const BackupShelf shelf(folder + "/Auto", diary);
    const std::time_t day = 1765700000; // a fixed moment
    EXPECT_TRUE(shelf.DueOn(day));
    fs::create_directories(shelf.Folder());
    std::vector<std::string> made;
    for (int i = 0; i < 4; ++i) {
        const std::string f = shelf.AutomaticFolder(day + i * 86400);
        fs::create_directory(f);
        std::string failed;
        BackupManifest manifest;
        BackupMaker maker(quilla::storage::FileSystem::Default(),
                          quilla::storage::FileSystem::Default());
        ASSERT_TRUE(maker.BackupToFolder(diary, f, manifest, failed, error)) << error;
        made.push_back(f + "/Travel.qli");
    }
    EXPECT_FALSE(shelf.DueOn(day + 3 * 86400));
    // An unfinished copy (no manifest) is neither listed nor counted as the day's backup.
    fs::create_directories(shelf.AutomaticFolder(day + 5 * 86400) + "/Travel");
    shelf.Prune(2);
    const auto list = shelf.List();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].path, made[3]);
    EXPECT_EQ(list[1].path, made[2]);
    EXPECT_EQ(list[0].entries, 2);
    EXPECT_FALSE(FileExists(made[0]));

    shelf.Remember(dest + "/Travel.qli"); // not there: not listed
    EXPECT_EQ(shelf.List().size(), 2U);
}

// Two copies placed into one folder at once would clear each other's staging folder; the
// second waits its turn with a clear reason, and the folder is free again afterwards.
TEST_F(BackupTest, ASecondPlacementIntoTheSameFolderIsRefusedWhileTheFirstRuns)
{
    FillDiary("x");
    std::string error;
    {
        DiaryPlacement first(quilla::storage::FileSystem::Default(), dest, "Travel");
        ASSERT_TRUE(first.Prepare(error)) << error;

        const pid_t child = fork();
        if (child == 0) {
            // Another process: a lock held within this one would not show the fault.
            std::string failed;
            std::string childError;
            const bool made =
                Backup(indexPath, dest, quilla::storage::FileSystem::Default(), failed, childError);
            _exit(!made && childError.find("another backup") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(fs::exists(first.StagingFolder()));
        first.Abandon();
    }
    std::string failed;
    EXPECT_TRUE(Backup(indexPath, dest, quilla::storage::FileSystem::Default(), failed, error))
        << error;
}
