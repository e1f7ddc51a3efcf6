/*
 * Builds the test diary's full set of files and snapshots folders as maps from path to bytes, so
 * tests can compare a diary with its copy.
 */
#include "BackupFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

void BackupTest::SetUp()
{
    DiaryTest::SetUp();
    dest = folder + "/Save";
    fs::create_directory(dest);
}

void BackupTest::FillDiary(const std::string& mainText)
{
    // Entries lie one day apart: 1700086400 - 1700000000 = 86400 seconds.
    AddEntry(1700000000, "secret", mainText + " one");
    AddEntry(1700086400, "secret", mainText + " two");
    auto db = Open();
    db->address = AddressRecord{};
    db->address.SetText(AddressRecord::kName, "Ann");
    ASSERT_TRUE(db->AddAddress());
    // Reading then writing graph settings and scratch pads makes their files exist on disk.
    ASSERT_TRUE(db->ReadGraphConfig());
    ASSERT_TRUE(db->WriteGraphConfig());
    ASSERT_TRUE(db->ReadScratchPads());
    ASSERT_TRUE(db->WriteScratchPads());
    ASSERT_TRUE(db->ReadConfig());
    WriteBytes(diaryDir + "/Travel.ql0", "pad text " + mainText);
}

std::map<std::string, std::string> BackupTest::Tree(const std::string& root)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(root)) {
        return files;
    }
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            // Keys are relative to root, so trees at different places compare equal.
            files[fs::relative(e.path(), root).string()] = ReadBytes(e.path().string());
        }
    }
    return files;
}

std::map<std::string, std::string> BackupTest::DiaryFiles() const
{
    std::map<std::string, std::string> files = Tree(diaryDir);
    std::map<std::string, std::string> out;
    for (auto& [name, bytes] : files) {
        out["Travel/" + name] = bytes;
    }
    // The index lies beside the folder in a copy, so it gets no folder prefix.
    out["Travel.qli"] = ReadBytes(indexPath);
    return out;
}
