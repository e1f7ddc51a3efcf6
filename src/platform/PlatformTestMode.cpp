#include "PlatformTestMode.h"

#include "AddressOpener.h"
#include "Attention.h"
#include "Clock.h"
#include "ColourDialog.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "OpeningAnimation.h"
#include "PrintService.h"
#include "ProgramLauncher.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"

#include <QTemporaryDir>

namespace quilla::platform {
namespace {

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
    Attention::ClearSeam();
    OpeningAnimation::SetEnabled(!enabled);
}

} // namespace

PlatformTestMode::PlatformTestMode()
    : settingsDir_(std::make_unique<QTemporaryDir>()),
      previousSettingsFile_(SettingsStore::FilePathOverride())
{
    EnableAll();
    SettingsStore::SetFilePath(settingsDir_->filePath(QStringLiteral("Quilla.ini")));
}

PlatformTestMode::~PlatformTestMode()
{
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
