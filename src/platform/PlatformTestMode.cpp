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
#include "SoundPlayer.h"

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
{
    EnableAll();
}

PlatformTestMode::~PlatformTestMode()
{
    DisableAll();
}

void PlatformTestMode::EnableAll()
{
    SetAll(true);
}

void PlatformTestMode::DisableAll()
{
    SetAll(false);
    Clock::UseSystemTime();
}

} // namespace quilla::platform
