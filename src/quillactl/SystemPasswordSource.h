#pragma once

// The password from, in this order: the first line of --password-file, the environment
// variable QUILLA_PASSWORD, a prompt on the terminal with echo off, one line of standard input.

#include "quillactl/PasswordSource.h"

namespace quilla::ctl {

class SystemPasswordSource : public PasswordSource
{
public:
    static constexpr const char* kEnvironmentVariable = "QUILLA_PASSWORD";

    // How long a pipe named by --password-file may take to give its line.
    static constexpr int kPipeWaitMs = 10000;

    Result Obtain(const std::string& passwordFile, const std::string& diaryName,
                  std::string& password, std::string& error) override;
    Result ObtainPassphrase(const std::string& passwordFile, bool confirm, std::string& passphrase,
                            std::string& error) override;
    bool Interactive() const override;

private:
    Result FromFileOrEnvironment(const std::string& passwordFile, std::string& secret,
                                 std::string& error, bool& found);
    static bool ReadFileLine(const std::string& path, std::string& line, std::string& error);
    static bool PromptOnTerminal(const std::string& prompt, std::string& line);
    // Reads up to the end of the line (not kept) or of the input; false when nothing came or
    // the line is longer than any password (`tooLong`), which ends the read.
    static bool ReadLine(int fd, std::string& line, bool* tooLong = nullptr);
};

} // namespace quilla::ctl
