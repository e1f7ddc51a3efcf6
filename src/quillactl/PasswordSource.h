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

    // The passphrase of a sealed backup, from the same places; on a terminal it is asked as
    // "Passphrase for the sealed backup", twice when `confirm` (a new archive).
    virtual Result ObtainPassphrase(const std::string& passwordFile, bool confirm,
                                    std::string& passphrase, std::string& error)
    {
        (void)confirm;
        return Obtain(passwordFile, "the sealed backup", passphrase, error);
    }
    // True when the secret is typed by a person at a terminal.
    virtual bool Interactive() const { return false; }
};

} // namespace quilla::ctl
