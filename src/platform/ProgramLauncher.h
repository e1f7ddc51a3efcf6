#pragma once

// Starts another program of ours (the converter, the restart helper) by its path with an
// argument list. No shell is involved, so paths and arguments are taken as they are.

#include <QString>
#include <QStringList>
#include <vector>

namespace quilla::platform {

class ProgramLauncher
{
public:
    // Starts the program detached from this process; false (with the reason) when it could
    // not be started.
    static bool Start(const QString& program, const QStringList& arguments = {},
                      QString* reason = nullptr);

    // Test seam: with it on, starts are recorded and succeed without starting anything.
    struct Started
    {
        QString program;
        QStringList arguments;
    };
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const std::vector<Started>& Starts();
    static void ClearSeam();
};

} // namespace quilla::platform
