#pragma once

// A temporary folder holding one diary, and small helpers to build and inspect its files.

#include "storage/CDiaryDatabase.h"
#include "RecordingReporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::uint32_t FileMode(const std::string& path);

// Every file below a folder with its contents, for before/after comparisons.
std::map<std::string, std::string> Snapshot(const std::string& folder);

class DiaryTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A storage object for the diary "Travel.qli" in the temporary folder.
    std::unique_ptr<CDiaryDatabase> Open(DiaryOptions options = {});
    // Adds an entry with the given date, password and texts, then sorts.
    void AddEntry(std::int64_t date, const std::string& password, const std::string& mainText,
                  const std::array<std::string, 5>& extras = {}, const std::string& description = {});

    std::string folder;     // the temporary folder
    std::string indexPath;  // folder/Travel.qli
    std::string diaryDir;   // folder/Travel
    RecordingReporter reporter;
};
