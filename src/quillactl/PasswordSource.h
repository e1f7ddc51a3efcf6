#pragma once

// Where the diary password comes from. The program asks the system (SystemPasswordSource);
// tests hand one over directly.

#include <string>

namespace quilla::ctl {

class PasswordSource
{
public:
    enum class Result {
        Ok,
        NoPassword,     // nothing was given (empty input, no terminal)
        UnreadableFile, // --password-file names a file that cannot be read
    };

    virtual ~PasswordSource() = default;

    // `passwordFile` is empty when none was named; `diaryName` is for the prompt. `error`
    // explains a failure and never holds the password.
    virtual Result Obtain(const std::string& passwordFile, const std::string& diaryName,
                          std::string& password, std::string& error) = 0;
};

} // namespace quilla::ctl
