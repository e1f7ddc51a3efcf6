#include "CtlFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

// Everything in a diary as quillactl export sees it, the name left out.
static std::string WithoutName(std::string json, const std::string& name)
{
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
    EXPECT_TRUE(FileExists(scratch + "/Travel.qli"));
    EXPECT_TRUE(FileExists(scratch + "/Travel/Travel.qlg"));

    const ToolRun restore = Run({"restore", scratch + "/Travel.qli", folder + "/Back.qli"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    const ToolRun back = Run({"export", folder + "/Back.qli"}, kPassword);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(WithoutName(back.out, "Back"), WithoutName(original.out, "Travel"));

    // A second restore never replaces the diary it made.
    const ToolRun again = Run({"restore", scratch + "/Travel.qli", folder + "/Back.qli"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("will not replace"), std::string::npos);
}

TEST_F(CtlTest, ASealedBackupOpensWithItsPassphraseOnly)
{
    BuildFullDiary();
    const ToolRun original = Run({"export", indexPath}, kPassword);
    const ToolRun sealed = Run({"backup", indexPath, scratch, "--encrypt"}, "long pass phrase");
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    const std::string archive = scratch + "/Travel.qlsealed";
    ASSERT_TRUE(FileExists(archive));

    const ToolRun wrong = Run({"restore", archive, folder + "/Back.qli"}, "long pass phrasE");
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_NE(wrong.err.find("passphrase is wrong"), std::string::npos) << wrong.err;
    EXPECT_FALSE(FileExists(folder + "/Back.qli"));
    EXPECT_FALSE(FileExists(folder + "/Back"));

    std::string bytes = ReadBytes(archive);
    bytes[bytes.size() / 2] ^= 0x40;
    WriteBytes(scratch + "/changed.qlsealed", bytes);
    const ToolRun changed =
        Run({"restore", scratch + "/changed.qlsealed", folder + "/Back.qli"}, "long pass phrase");
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_NE(changed.err.find("changed or damaged"), std::string::npos) << changed.err;
    EXPECT_FALSE(FileExists(folder + "/Back"));

    const ToolRun restore = Run({"restore", archive, folder + "/Back.qli"}, "long pass phrase");
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    const ToolRun back = Run({"export", folder + "/Back.qli"}, kPassword);
    EXPECT_EQ(WithoutName(back.out, "Back"), WithoutName(original.out, "Travel"));
}

TEST_F(CtlTest, ABackupThatWouldReplaceTheDiaryIsRefused)
{
    BuildFullDiary();
    const auto before = Snapshot(folder);
    for (const std::string& dest : {folder, diaryDir}) {
        const ToolRun run = Run({"backup", indexPath, dest});
        EXPECT_EQ(run.exitCode, 2) << dest;
    }
    EXPECT_TRUE(Snapshot(folder) == before);
}
