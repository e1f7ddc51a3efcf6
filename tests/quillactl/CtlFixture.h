#pragma once

// A diary with something in every file, and a way to run the real quillactl program on it.

#include "DiaryFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CtlTest : public DiaryTest
{
protected:
    static constexpr const char* kPassword = "s3cret-Pw!";
    // Every entry's first reset answer; it must never be exported.
    static constexpr const char* kAnswer = "Rexthedog";
    // Local time of the program under test: two hours east of UTC, no summer time.
    static constexpr const char* kTimeZone = "XYZ-2";

    void SetUp() override;
    void TearDown() override;

    // Runs quillactl with `args`; the environment holds QUILLA_PASSWORD only when given, and
    // standard input is `input` (a plain file, never a terminal).
    ToolRun Run(const std::vector<std::string>& args,
                std::optional<std::string> passwordEnv = std::nullopt,
                const std::string& input = {});
    // Runs "export DIARY" with the password in the environment and parses the result.
    QJsonObject ExportJson(ToolRun* run = nullptr);

    // Two entries, every table filled, configuration and graph settings changed. The first
    // entry has every field set and a voice clip.
    void BuildFullDiary();
    // A complete RIFF WAVE file of `dataBytes` sample bytes.
    static std::string WaveFile(std::size_t dataBytes);
    // Overwrites bytes of a file at `offset`.
    static void Patch(const std::string& path, std::size_t offset, const std::string& bytes);
    template <typename T> static std::string Le(T value)
    {
        std::string s(sizeof(T), '\0');
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            s[i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
        }
        return s;
    }

    std::string Companion(char letter) const;

    std::string scratch; // a second temporary folder, outside the diary's
    // When not 0, Run gives the program at most this much address space (as "ulimit -v").
    std::uint64_t addressSpaceLimit = 0;
};
