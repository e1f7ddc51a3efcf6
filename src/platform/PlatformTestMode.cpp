/*
 * A guard for tests. The constructor switches on every platform seam, empties its queues and
 * records, turns the opening animation off, and points the settings store at a file in a fresh
 * temporary directory. The destructor switches the seams off, returns the clock to system time and
 * restores the previous settings override. EnableAll and DisableAll change only the seams.
 */
#include "platform/PlatformTestMode.h"

#include "platform/AddressOpener.h"
#include "platform/Attention.h"
#include "platform/Clock.h"
#include "platform/ColourDialog.h"
#include "platform/DesktopNotifier.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/OpeningAnimation.h"
#include "platform/PrintService.h"
#include "platform/ProgramLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"

#include <QTemporaryDir>

namespace quilla::platform {
namespace {

// Every seam is cleared as well as switched, both on enabling and on disabling, so queued answers
// and records never carry over from one test to the next. The opening animation runs exactly when
// the seams are off.
void SetAll(bool enabled)
{
    MessageBox::SetSeamEnabled(enabled);
    MessageBox::ClearSeam();
    FileDialog::SetSeamEnabled(enabled);
    FileDialog::ClearSeam();
    ColourDialog::SetSeamEnabled(enabled);
    ColourDialog::ClearSeam();
    PrintService::SetSeamEnabled(enabled);
    PrintService::ClearSeam();
    SoundPlayer::SetSeamEnabled(enabled);
    SoundPlayer::ClearSeam();
    AddressOpener::SetSeamEnabled(enabled);
    AddressOpener::ClearSeam();
    ProgramLauncher::SetSeamEnabled(enabled);
    ProgramLauncher::ClearSeam();
    Attention::SetSeamEnabled(enabled);
    DesktopNotifier::SetSeamEnabled(enabled);
    DesktopNotifier::ClearSeam();
    Attention::ClearSeam();
    OpeningAnimation::SetEnabled(!enabled);
}

} // namespace

// The previous override is captured in the initializer list, before SetFilePath replaces it. Only
// the override is saved; the environment variable is not touched.
PlatformTestMode::PlatformTestMode()
    : settingsDir_(std::make_unique<QTemporaryDir>()),
      previousSettingsFile_(SettingsStore::FilePathOverride())
{
    EnableAll();
    SettingsStore::SetFilePath(settingsDir_->filePath(QStringLiteral("Quilla.ini")));
}

PlatformTestMode::~PlatformTestMode()
{
    // Disabling also empties whatever answers and records the test left behind.
    DisableAll();
    Clock::UseSystemTime();
    SettingsStore::SetFilePath(previousSettingsFile_);
}

void PlatformTestMode::EnableAll()
{
    SetAll(true);
}

void PlatformTestMode::DisableAll()
{
    SetAll(false);
}

} // namespace quilla::platform
