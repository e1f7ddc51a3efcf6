/*
 * Builds the old diary that the upgrader tests start from. Entries are written through the current
 * storage, ratings and voice fields are patched into the 420-byte records, and each record is
 * rebuilt in the old 380-byte layout by OldRecordOf. The current index and configuration are kept
 * as the results the converter must reproduce. Restore brings the folder back to a
 * path-to-contents snapshot.
 */
#include "OldDiaryFixture.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

const char* const OldDiaryTest::kPassword = "s3cret";

void OldDiaryTest::SetUp()
{
    DiaryTest::SetUp();
    configPath = diaryDir + "/Travel.qlc";
    voicePath = diaryDir + "/Travel.qlv";
}

std::string OldDiaryTest::OldRecordOf(const std::string& record)
{
    std::string old(380, '\0');
    const auto copy = [&](std::size_t from, std::size_t size, std::size_t to) {
        std::memcpy(old.data() + to, record.data() + from, size);
    };
    copy(0, 310, 0);
    old[34] = 0; // versions 3.00 and 3.01 did not mark their records
    // The eight ratings at new offset 312 move two bytes down, to old 310 through 317.
    copy(312, 8, 310);
    old[318] = 'r'; // reserved bytes of the old record carry whatever was there
    old[319] = 'r';
    copy(320, 48, 320);
    // The byte at new offset 408 moves to old 368. Old byte 369 gets filler that must not reach
    // the new record.
    copy(408, 1, 368);
    old[369] = 'x';
    // The voice offset and length move 40 bytes down, from new 412 and 416 to old 372 and 376.
    copy(412, 4, 372);
    copy(416, 4, 376);
    return old;
}

void OldDiaryTest::MakeOldDiary(bool extraByte)
{
    const char* texts[kEntries] = {"First day: rain.", "Second day, sunny and long.", "Third."};
    for (int k = 0; k < kEntries; ++k) {
        // The entries are one day, 86400 seconds, apart.
        AddEntry(1700000000 + 86400 * k, kPassword, texts[k], {}, "day " + std::to_string(k));
    }
    // Ratings and a voice clip per entry, straight into the records.
    std::string index = ReadBytes(indexPath);
    ASSERT_EQ(index.size(), 420u * kEntries);
    std::string voice;
    for (int k = 0; k < kEntries; ++k) {
        char* record = index.data() + 420 * k;
        for (int i = 0; i < 8; ++i) {
            record[312 + i] = static_cast<char>(k + i); // "OPL Morning" .. "Eyesight"
        }
        for (int i = 0; i < 10; ++i) {
            record[324 + i] = static_cast<char>(9 - i); // "Motion" .. "Happiness"
        }
        record[408] = 1;
        // Each clip starts where the previous one ended, giving offsets 0, 100 and 210.
        const std::uint32_t offset = static_cast<std::uint32_t>(voice.size());
        const std::uint32_t length = 100 + 10 * static_cast<std::uint32_t>(k);
        std::memcpy(record + 412, &offset, 4);
        std::memcpy(record + 416, &length, 4);
        voice += std::string(length, static_cast<char>('A' + k));
    }
    WriteBytes(indexPath, index);
    WriteBytes(voicePath, voice);
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        // This name is lost when the configuration is cut to 2860 bytes, so the converted diary
        // must show the default name again.
        db->config.SetDiaryTypeName(0, "Mine");
        ASSERT_TRUE(db->WriteConfig());
    }
    currentIndex = index;
    currentConfig = ReadBytes(configPath);
    ASSERT_EQ(currentConfig.size(), 3112u);

    oldIndex.clear();
    for (int k = 0; k < kEntries; ++k) {
        oldIndex += OldRecordOf(index.substr(420 * k, 420));
    }
    if (extraByte) {
        oldIndex += 'z';
    }
    oldConfig = currentConfig.substr(0, 2860);
    WriteBytes(indexPath, oldIndex);
    WriteBytes(configPath, oldConfig);
}

void OldDiaryTest::Restore(const std::map<std::string, std::string>& snapshot)
{
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // Only regular files are removed, so the directories stay in place.
        if (e.is_regular_file() && snapshot.count(e.path().string()) == 0) {
            fs::remove(e.path());
        }
    }
    for (const auto& [path, bytes] : snapshot) {
        WriteBytes(path, bytes);
    }
}
