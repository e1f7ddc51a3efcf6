#pragma once

// A diary "Travel" with entries and every kind of companion file, and helpers to compare
// what lies in a folder before and after.

#include "DiaryFixture.h"

#include <map>
#include <string>

class BackupTest : public DiaryTest
{
protected:
    void SetUp() override;

    // Writes entries, a contact, graph settings, scratch pads: every file of the set.
    void FillDiary(const std::string& mainText);
    // Files below `root`, by path relative to it.
    static std::map<std::string, std::string> Tree(const std::string& root);
    // The diary's own files, by their place in a copy ("Travel.qli", "Travel/Travel.qld").
    std::map<std::string, std::string> DiaryFiles() const;

    std::string dest; // a folder for backups, outside the diary's folder
};
