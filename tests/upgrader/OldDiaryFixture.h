#pragma once

// A diary of version 3.0x in a temporary folder, built byte by byte: three entries written by
// the current storage (texts protected with a password, ratings, a voice clip each) whose
// index records are then laid out again in the old 380-byte form, and a configuration file cut
// to the old 2860 bytes. What the converter must give back is the storage's own index.

#include "DiaryFixture.h"

#include <string>

class OldDiaryTest : public DiaryTest
{
protected:
    void SetUp() override;

    // Writes the old diary; with `extraByte`, the index ends in one stray byte (1141 bytes).
    void MakeOldDiary(bool extraByte = false);
    // The old 380-byte record for a current 420-byte one, offset by offset.
    static std::string OldRecordOf(const std::string& record);
    // Puts the folder back to a snapshot: every file as it was, nothing else.
    void Restore(const std::map<std::string, std::string>& snapshot);

    std::string configPath;
    std::string voicePath;
    std::string currentIndex;  // the index as the current storage wrote it
    std::string currentConfig; // the configuration as the current storage wrote it
    std::string oldIndex;
    std::string oldConfig;
    static constexpr int kEntries = 3;
    static const char* const kPassword;
};
