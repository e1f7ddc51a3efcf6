#include "quillactl/CheckCommand.h"

#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryChecker.h"
#include "quillactl/ExitCode.h"

namespace quilla::ctl {

int CheckCommand::Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err)
{
    CtlReporter reporter(err);
    auto db = diary.Open(reporter);
    DiaryChecker checker(*db);
    const std::vector<Problem> problems = checker.Run();
    for (const Problem& p : problems) {
        out << p.Describe() << '\n';
    }
    const DiaryChecker::Summary& s = checker.Counted();
    out << "Checked " << s.entries << (s.entries == 1 ? " entry" : " entries") << " with "
        << s.voiceClips << (s.voiceClips == 1 ? " voice clip" : " voice clips") << " and "
        << s.records << (s.records == 1 ? " table record" : " table records") << ": ";
    if (problems.empty()) {
        out << "no problems found.\n";
        return kExitOk;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found.\n";
    return kExitProblems;
}

} // namespace quilla::ctl
