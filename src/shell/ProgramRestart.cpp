/*
 * Builds the path and arguments for the relaunch helper and starts it through the platform
 * launcher. AskAndStart adds a yes-or-no question before the start and a warning when it fails.
 */
#include "shell/ProgramRestart.h"

#include "shell/dialogs/ProgramFiles.h"
#include "dialogkit/TitledMessage.h"
#include "platform/ProgramLauncher.h"

#include <QCoreApplication>

QString ProgramRestart::HelperPath()
{
    return ProgramFiles::Program(QLatin1String(kHelperName));
}

QStringList ProgramRestart::HelperArguments()
{
    // The pid lets the helper wait for this process to end. The last argument is this program's
    // full path, giving for example "--pid 4242 <program path>".
    return {QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
            QCoreApplication::applicationFilePath()};
}

bool ProgramRestart::Start(QString* reason)
{
    return quilla::platform::ProgramLauncher::Start(HelperPath(), HelperArguments(), reason);
}

bool ProgramRestart::AskAndStart(QWidget* parent)
{
    if (!TitledMessage::Ask(parent, QStringLiteral("Quilla Suite needs to restart! Would you like "
                                                   "to restart it now?"))) {
        // Answering No returns false, so the caller keeps running.
        return false;
    }
    QString reason;
    // The launcher fills in the reason, and the warning shows it. Returning false keeps the
    // program open.
    if (!Start(&reason)) {
        TitledMessage::Warn(parent, QStringLiteral("Quilla Suite could not restart itself (%1). "
                                                   "The new skin will be used the next time "
                                                   "Quilla Suite starts.")
                                        .arg(reason));
        return false;
    }
    return true;
}
