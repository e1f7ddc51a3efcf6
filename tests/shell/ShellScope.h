#pragma once

// What a shell test needs around it: every platform seam on with a fresh settings file, modal
// windows run by scripts (ModalRunner), the process-wide values of a run at their start values,
// no skin, no module registered, and a private folder for the single-instance socket.
// Everything is put back at the end.

#include "appstate/AppState.h"
#include "dialogkit/ModalRunner.h"
#include "modulekit/ModuleRegistry.h"
#include "platform/PlatformTestMode.h"
#include "shell/TrayIcon.h"
#include "skin/Skin.h"

#include <QTemporaryDir>

class ShellScope
{
public:
    ShellScope()
    {
        Reset();
        ModalRunner::SetSeamEnabled(true);
    }
    ~ShellScope()
    {
        ModalRunner::SetSeamEnabled(false);
        Reset();
    }
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;

    // A socket name of this test's own, so tests never meet each other or a running program.
    QString InstanceName() const { return m_runtime.filePath(QStringLiteral("Quilla v3.10")); }
    QString RuntimeFolder() const { return m_runtime.path(); }

    // The build's program folder, with the generated skins.
    static QString BuildProgramFolder() { return QStringLiteral(QUILLA_TEST_PROGRAM_DIR "/"); }

private:
    static void Reset()
    {
        Skin::Reset();
        app::SplashShown = false;
        app::MainShortcutsEnabled = false;
        app::InstalledFonts.clear();
        app::ProgramFolder.clear();
        app::CalculatorOpen = app::NavigatorOpen = app::ScratchPadOpen = false;
        app::ReminderAlarmPending = false;
        app::StartupRemindersPending = true;
        ModalRunner::ClearSeam();
        ModuleRegistry::Clear();
        TrayIcon::SetAvailableForTests(std::nullopt);
    }

    quilla::platform::PlatformTestMode m_platform;
    QTemporaryDir m_runtime;
};
