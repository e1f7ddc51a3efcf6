#include "upgrader/UpgraderCommandLine.h"

#include "upgrader/DiaryUpgrader.h"

#include <algorithm>

namespace upgrader {

const char* UpgraderCommandLine::Usage()
{
    return "Usage: quilla-upgrader                          show the converter's window\n"
           "       quilla-upgrader --convert DIARY.qli ...  convert diaries of version 3.0x\n"
           "       quilla-upgrader --check DIARY.qli ...    tell whether they need converting\n"
           "Back up your diaries first. The originals are kept beside them as .bak files.\n";
}

int UpgraderCommandLine::Run(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err, ConversionFiles& files)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage();
        return 0;
    }
    const bool convert = !args.empty() && args[0] == "--convert";
    const bool check = !args.empty() && args[0] == "--check";
    if ((!convert && !check) || args.size() < 2) {
        err << Usage();
        return kUsageError;
    }
    DiaryUpgrader upgrader(files);
    int status = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& diary = args[i];
        if (convert) {
            const DiaryUpgrader::Result result = upgrader.Convert(diary);
            if (result.converted) {
                out << diary << ": converted " << result.entries << " diary entries\n";
            } else {
                out << diary << ": not converted: " << result.message << "\n";
                status = 1;
            }
            continue;
        }
        const DiaryUpgrader::Result result = upgrader.Check(diary);
        switch (result.verdict) {
        case DiaryUpgrader::Verdict::NeedsConverting:
            out << diary << ": needs converting (" << result.entries << " entries)\n";
            break;
        case DiaryUpgrader::Verdict::AlreadyConverted:
            out << diary << ": already converted\n";
            status = std::max(status, 1);
            break;
        case DiaryUpgrader::Verdict::Unusable:
            out << diary << ": cannot be converted: " << result.message << "\n";
            status = 2;
            break;
        }
    }
    return status;
}

} // namespace upgrader
