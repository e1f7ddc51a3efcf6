// Every command leaves the diary exactly as it was: no byte changed, no file or folder made.

#include "CtlFixture.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

class ReadOnlyTest : public CtlTest
{
protected:
    // Every path below the folder, folders included.
    std::set<std::string> Listing() const
    {
        std::set<std::string> paths;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            paths.insert(e.path().string());
        }
        return paths;
    }
    std::vector<std::vector<std::string>> Commands() const
    {
        return {{"info", indexPath},
                {"check", indexPath},
                {"export", indexPath},
                {"export", indexPath, "--output", scratch + "/export.json"}};
    }
};

TEST_F(ReadOnlyTest, CommandsChangeNothing)
{
    BuildFullDiary();
    // Settings files that were never written: the storage would create them with defaults.
    std::remove(Companion('g').c_str());
    std::remove(Companion('t').c_str());
    const auto files = Snapshot(folder);
    const auto paths = Listing();
    for (const auto& args : Commands()) {
        const ToolRun run = Run(args, kPassword);
        EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.out << run.err;
        EXPECT_EQ(Snapshot(folder), files) << args[0];
        EXPECT_EQ(Listing(), paths) << args[0];
    }
}

TEST_F(ReadOnlyTest, MissingCompanionFolderIsNotCreated)
{
    AddEntry(1000, kPassword, "text");
    fs::remove_all(diaryDir);
    for (const auto& args : Commands()) {
        const ToolRun run = Run(args, kPassword);
        EXPECT_NE(run.exitCode, 4) << args[0] << ": " << run.err;
        EXPECT_FALSE(fs::exists(diaryDir)) << args[0];
    }
}

TEST_F(ReadOnlyTest, EmptyDiaryGetsNoIndexFile)
{
    fs::create_directory(diaryDir);
    for (const auto& args : Commands()) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
        EXPECT_FALSE(fs::exists(indexPath)) << args[0];
        EXPECT_TRUE(fs::is_empty(diaryDir)) << args[0];
    }
}
