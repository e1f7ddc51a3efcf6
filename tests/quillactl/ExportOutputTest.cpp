// export --output: the file is replaced in one step, private to its owner, and never one of
// the diary's own files.

#include "CtlFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

// Every test exports the one entry added here; the exports folder is a separate place to write
// outputs into.
class ExportOutputTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        AddEntry(1000, kPassword, "text");
        exports = scratch + "/exports";
        fs::create_directory(exports);
    }
    std::string exports;
};

TEST_F(ExportOutputTest, WritesPrivateFileInOneStep)
{
    const std::string target = exports + "/diary.json";
    // A readable 0644 file with old contents is there first; afterwards it must hold exactly the
    // standard-output export, be 0600, and be the only file in the folder, so no temporary file is
    // left.
    WriteBytes(target, "old contents");
    fs::permissions(target, fs::perms(0644));
    const ToolRun toFile = Run({"export", indexPath, "--output", target}, kPassword);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    const ToolRun toStdout = Run({"export", indexPath}, kPassword);
    EXPECT_EQ(ReadBytes(target), toStdout.out);
    EXPECT_EQ(FileMode(target), 0600u);
    // Nothing but the target is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(exports), fs::directory_iterator()), 1);
}

TEST_F(ExportOutputTest, RefusesTheDiarysOwnFiles)
{
    {
        // db is destroyed at the closing brace, before Companion('c') is linked and the tool is
        // run.
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
    }
    // A hard link and a symlink give the diary's own files new names, so refusal must depend on
    // which file a path reaches and not on its text.
    fs::create_hard_link(Companion('c'), exports + "/linked.json");
    fs::create_symlink(indexPath, exports + "/symlinked.json");
    const auto before = Snapshot(folder);
    // The list also covers a ./ path to the index, a new file inside the diary folder and a folder
    // as target; each must exit 2 and leave the folder snapshot unchanged.
    for (const std::string& target :
         {indexPath, folder + "/./Travel.qli", Companion('d'), diaryDir + "/new.json",
          exports + "/linked.json", exports + "/symlinked.json", exports}) {
        const ToolRun run = Run({"export", indexPath, "--output", target}, kPassword);
        EXPECT_EQ(run.exitCode, 2) << target;
        EXPECT_NE(run.err.find("will not write"), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(folder), before) << target;
    }
    EXPECT_FALSE(FileExists(diaryDir + "/new.json"));
}

TEST_F(ExportOutputTest, UnwritableTargetFailsCleanly)
{
    // Missing parent folders are not created: the run exits 1 with "cannot write" and nothing is
    // left in the exports folder.
    const ToolRun run =
        Run({"export", indexPath, "--output", exports + "/no/such/folder.json"}, kPassword);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(exports));
}
