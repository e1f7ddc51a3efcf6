/*
 * Runs the upgrader from the command line. Run reads a mode flag and one or more diary paths,
 * converts or checks each with one DiaryUpgrader, writes one line per diary to `out` and returns
 * the worst status met. Usage and Version supply the fixed texts for --help and --version.
 */
#include "upgrader/UpgraderCommandLine.h"

#include "upgrader/DiaryUpgrader.h"

#include <algorithm>

namespace upgrader {

#ifndef QUILLA_VERSION
// Used only when the build defines no version.
#define QUILLA_VERSION "3.10"
#endif

const char* UpgraderCommandLine::Usage()
{
    return "Usage: quilla-upgrader                          show the converter's window\n"
           "       quilla-upgrader --convert DIARY.qli ...  convert diaries of version 3.0x\n"
           "       quilla-upgrader --check DIARY.qli ...    tell whether they need converting\n"
           "       quilla-upgrader --version                show the version\n"
           "Back up your diaries first. The originals are kept beside them as .bak files.\n"
           "\n"
           "Exit status (the worst over all the diaries named):\n"
           "  0   every diary was converted (--convert) or can be converted (--check)\n"
           "  1   a diary is in the current format already: nothing to do\n"
           "  2   a diary is not one of versions 3.00 and 3.01, cannot be read, or its\n"
           "      conversion failed (it is left as it was)\n"
           "  64  the command line is wrong\n";
}

const char* UpgraderCommandLine::Version()
{
    return "quilla-upgrader " QUILLA_VERSION "\n";
}

int UpgraderCommandLine::Run(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err, ConversionFiles& files)
{
    // Help and version are recognised only as the first argument; anything after them is ignored.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage();
        return 0;
    }
    if (!args.empty() && (args[0] == "--version" || args[0] == "-v")) {
        out << Version();
        return 0;
    }
    const bool convert = !args.empty() && args[0] == "--convert";
    const bool check = !args.empty() && args[0] == "--check";
    // The mode must come first and at least one diary must follow. ["--convert"] gets the request
    // to name a diary, while ["-x", "a.qli"] reports "-x" as an unknown option.
    if ((!convert && !check) || args.size() < 2) {
        err << "quilla-upgrader: "
            << (args.empty() || convert || check ? "name at least one diary"
                                                 : "unknown option \"" + args[0] + "\"")
            << " (see --help)\n";
        return kUsageError;
    }
    DiaryUpgrader upgrader(files);
    int status = kAllConvertible;
    // Each argument after the first is taken as a diary path, even one that looks like an option.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& diary = args[i];
        const DiaryUpgrader::Result result =
            convert ? upgrader.Convert(diary) : upgrader.Check(diary);
        // A successful conversion leaves the status as it is.
        if (convert && result.converted) {
            out << diary << ": converted " << result.entries << " diary entries\n";
            continue;
        }
        switch (result.verdict) {
        case DiaryUpgrader::Verdict::NeedsConverting:
            if (convert) { // the conversion itself failed and was taken back
                out << diary << ": not converted: " << result.message << "\n";
                status = kNotConvertible;
            } else {
                out << diary << ": needs converting (" << result.entries << " entries)\n";
            }
            break;
        case DiaryUpgrader::Verdict::AlreadyConverted:
            out << diary << (convert ? ": not converted: " + result.message : ": already converted")
                << "\n";
            // max keeps an earlier 2 from being lowered to 1.
            status = std::max(status, kAlreadyConverted);
            break;
        case DiaryUpgrader::Verdict::Unusable:
            out << diary << (convert ? ": not converted: " : ": cannot be converted: ")
                << result.message << "\n";
            // 2 is the highest status a diary can give, so it is set outright.
            status = kNotConvertible;
            break;
        }
    }
    return status;
}

} // namespace upgrader
