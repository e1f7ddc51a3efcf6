#pragma once

// Starting the program again (after a skin change): our helper "quilla-relaunch" (beside the
// program in the build tree, in libexec/quilla when installed) waits for this process to end
// and then starts the program anew.

#include <QString>
#include <QStringList>

class QWidget;

class ProgramRestart
{
public:
    static constexpr const char* kHelperName = "quilla-relaunch";

    static QString HelperPath();
    // "--pid <this process> <this program's full path>".
    static QStringList HelperArguments();
    // Starts the helper; false with the reason when it could not be started.
    static bool Start(QString* reason = nullptr);
    // Asks whether to restart now; on Yes starts the helper. True when the program should now
    // close; a helper that cannot start is reported and the program goes on.
    static bool AskAndStart(QWidget* parent);
};
