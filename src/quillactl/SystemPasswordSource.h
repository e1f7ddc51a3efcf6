#pragma once

// The password from, in this order: the first line of --password-file, the environment
// variable QUILLA_PASSWORD, a prompt on the terminal with echo off, one line of standard input.

#include "quillactl/PasswordSource.h"

namespace quilla::ctl {

class SystemPasswordSource : public PasswordSource
{
public:
    static constexpr const char* kEnvironmentVariable = "QUILLA_PASSWORD";

    Result Obtain(const std::string& passwordFile, const std::string& diaryName,
                  std::string& password, std::string& error) override;

private:
    static bool ReadFileLine(const std::string& path, std::string& line, std::string& error);
    static bool PromptOnTerminal(const std::string& diaryName, std::string& line);
    // Reads up to the end of the line (not kept) or of the input.
    static bool ReadLine(int fd, std::string& line);
};

} // namespace quilla::ctl
