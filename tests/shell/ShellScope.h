#pragma once

// What a shell test needs around it: every platform seam on with a fresh settings file, the
// process-wide values of a run at their start values, no skin, and a private folder for the
// single-instance socket. Everything is put back at the end.

#include "AppState.h"
#include "Skin.h"
#include "platform/PlatformTestMode.h"

#include <QTemporaryDir>

class ShellScope
{
public:
    ShellScope() { Reset(); }
    ~ShellScope() { Reset(); }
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
        app::CurrentDiaryPath.clear();
    }

    quilla::platform::PlatformTestMode m_platform;
    QTemporaryDir m_runtime;
};
