#include "ProgramRestart.h"

#include "ProgramFiles.h"
#include "platform/ProgramLauncher.h"

#include <QCoreApplication>

QString ProgramRestart::HelperPath()
{
    return ProgramFiles::Path(QLatin1String(kHelperName));
}

QStringList ProgramRestart::HelperArguments()
{
    return {QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
            QCoreApplication::applicationFilePath()};
}

bool ProgramRestart::Start(QString* reason)
{
    return quilla::platform::ProgramLauncher::Start(HelperPath(), HelperArguments(), reason);
}
