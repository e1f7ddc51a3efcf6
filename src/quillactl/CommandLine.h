#pragma once

// The command line of quillactl: COMMAND DIARY [options], options anywhere after the command.

#include <string>
#include <vector>

namespace quilla::ctl {

class CommandLine
{
public:
    enum class Command { None, Info, Check, Export, Backup, Restore };

    // Parses the arguments after the program name. On failure Error() says why.
    static CommandLine Parse(const std::vector<std::string>& args);

    static const char* Usage();

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    bool Help() const { return help_; }
    Command Cmd() const { return command_; }
    const std::string& Diary() const { return diary_; }
    const std::string& PasswordFile() const { return passwordFile_; }
    const std::string& Output() const { return output_; }
    bool HasOutput() const { return hasOutput_; }
    // export: "json" (the default), "markdown", "html", "text", "ics" or "vcard".
    const std::string& Format() const { return format_; }
    // backup and restore: where the copy goes.
    const std::string& Destination() const { return destination_; }
    // backup: seal the copy with a passphrase.
    bool Encrypt() const { return encrypt_; }
    // export: pictures inline as data URIs instead of files beside the output.
    bool InlinePictures() const { return inlinePictures_; }
    // export: voice clips as WAVE files beside the output, or inline (base64).
    bool WithVoice() const { return withVoice_; }
    bool InlineVoice() const { return inlineVoice_; }
    // restore: restore the rest of a backup whose files are partly damaged.
    bool Partial() const { return partial_; }

private:
    std::string error_;
    bool help_ = false;
    Command command_ = Command::None;
    std::string diary_;
    std::string passwordFile_;
    std::string output_;
    bool hasOutput_ = false;
    std::string format_ = "json";
    bool hasFormat_ = false;
    std::string destination_;
    bool encrypt_ = false;
    bool inlinePictures_ = false;
    bool withVoice_ = false;
    bool inlineVoice_ = false;
    bool partial_ = false;
};

} // namespace quilla::ctl
