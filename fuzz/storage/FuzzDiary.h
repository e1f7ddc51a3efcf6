#pragma once

// A scratch diary in a private temporary folder, refilled from fuzz input on every run.

#include "storage/CDiaryDatabase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

class SilentReporter : public StorageReporter
{
public:
    void Report(const StorageReport&) override {}
};

class FuzzDiary
{
public:
    static FuzzDiary& Instance();

    // Removes every file of the diary, then writes the given files (letter '\0' is the index).
    void Reset();
    void Put(char letter, std::string_view bytes);
    std::unique_ptr<CDiaryDatabase> Open(bool readOnly);

private:
    FuzzDiary();
    std::string folder_;
    std::string index_;
    SilentReporter reporter_;
};

// Splits fuzz input into pieces at 0xFF 0xFE 0xFD separators (at most `n` pieces).
std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t n);
