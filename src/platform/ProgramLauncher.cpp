/*
 * Starts a program detached from this process, or, with the test seam on, only records the program
 * and its arguments and reports success. Before starting, it checks that the path exists and is an
 * executable file, so the reason given for a failure is specific.
 */
#include "platform/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace quilla::platform {
namespace {

struct Seam
{
    bool enabled = false;
    std::vector<ProgramLauncher::Started> starts;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

} // namespace

bool ProgramLauncher::Start(const QString& program, const QStringList& arguments, QString* reason)
{
    if (TheSeam().enabled) {
        TheSeam().starts.push_back({program, arguments});
        return true;
    }
    // These checks run before QProcess, so a missing file or a non-executable path gets a plain
    // reason.
    const QFileInfo info(program);
    QString why;
    if (!info.exists()) {
        why = QStringLiteral("No such file or directory");
    } else if (!info.isFile() || !info.isExecutable()) {
        why = QStringLiteral("Permission denied");
    } else {
        QProcess process;
        // The absolute path keeps a relative program path tied to the current directory rather
        // than to a search of PATH.
        process.setProgram(info.absoluteFilePath());
        process.setArguments(arguments);
        if (process.startDetached()) {
            return true;
        }
        // startDetached failed; QProcess's own error text becomes the reason.
        why = process.errorString();
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

void ProgramLauncher::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool ProgramLauncher::SeamEnabled()
{
    return TheSeam().enabled;
}

const std::vector<ProgramLauncher::Started>& ProgramLauncher::Starts()
{
    return TheSeam().starts;
}

// Only the record is emptied; the enabled flag stays as it is.
void ProgramLauncher::ClearSeam()
{
    TheSeam().starts.clear();
}

} // namespace quilla::platform
