#pragma once

// quillactl export: the whole diary in one document, after the password was checked.

#include "quillactl/DiaryLocation.h"
#include "quillactl/PasswordSource.h"

#include <ostream>
#include <string>

namespace quilla::ctl {

class ExportCommand
{
public:
    struct Options
    {
        std::string format = "json";
        std::string output; // empty: standard output
        std::string passwordFile;
        bool inlinePictures = false; // else files beside the output, when there is one
        bool withVoice = false;      // voice clips as WAVE files beside the output
        bool inlineVoice = false;    // voice clips inline (base64, data: URIs)
    };

    // The folder beside `output` that a readable export's pictures go to.
    static std::string PictureFolder(const std::string& output);
    // The folder beside `output` that the voice clips go to ("entry-N.wav").
    static std::string VoiceFolder(const std::string& output);

    // Returns the exit status (ExitCode).
    static int Run(const DiaryLocation& diary, const Options& options, PasswordSource& passwords,
                   std::ostream& out, std::ostream& err);

    // False (with the reason) when writing `output` could change a file of the diary.
    static bool OutputAllowed(const CDiaryDatabase& db, const std::string& output,
                              std::string& why);

private:
    static int CheckPassword(CDiaryDatabase& db, const DiaryLocation& diary, const Options& options,
                             PasswordSource& passwords, std::ostream& err);
};

} // namespace quilla::ctl
