/*
 * Runs the check command inside ConsistentRead, so the problem lines and the summary reach the
 * caller's streams only from an attempt that saw one state of the diary. The lambda may therefore
 * run several times, each time on a fresh snapshot file system.
 */
#include "quillactl/CheckCommand.h"

#include "quillactl/ConsistentRead.h"
#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryChecker.h"
#include "quillactl/ExitCode.h"

namespace quilla::ctl {

int CheckCommand::Run(const DiaryLocation& diary, std::ostream& out, std::ostream& err)
{
    return ConsistentRead::Run(
        diary, out, err, [&](quilla::storage::FileSystem& fs, std::ostream& o, std::ostream& e) {
            CtlReporter reporter(e);
            // Opened on the snapshot fs of this attempt, and its reporter writes to the attempt's
            // own error stream, so a changed attempt's words are dropped with it.
            auto db = diary.Open(reporter, &fs);
            DiaryChecker checker(*db);
            const std::vector<Problem> problems = checker.Run();
            for (const Problem& p : problems) {
                o << p.Describe() << '\n';
            }
            // Read after Run. The singular is used only at exactly 1, so zero reads "0 entries".
            const DiaryChecker::Summary& s = checker.Counted();
            o << "Checked " << s.entries << (s.entries == 1 ? " entry" : " entries") << " with "
              << s.voiceClips << (s.voiceClips == 1 ? " voice clip" : " voice clips") << " and "
              << s.records << (s.records == 1 ? " table record" : " table records") << ": ";
            if (problems.empty()) {
                o << "no problems found.\n";
                return static_cast<int>(kExitOk);
            }
            // Any problem at all turns the exit status into kExitProblems (1).
            o << problems.size() << (problems.size() == 1 ? " problem" : " problems")
              << " found.\n";
            return static_cast<int>(kExitProblems);
        });
}

} // namespace quilla::ctl
