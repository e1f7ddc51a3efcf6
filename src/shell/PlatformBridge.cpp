/*
 * Install points the storage and skin reporters at reporters that live for the whole program, and
 * gives the colour and folder choosers lambdas that forward to the platform dialogs. Uninstall
 * resets every one of these hooks and clears the skin reporter's fallback owner. The flag
 * g_installed makes Uninstall do nothing unless Install ran.
 */
#include "shell/PlatformBridge.h"

#include "controls/CColorButton.h"
#include "controls/CDirDialog.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "shell/PlatformSkinReporter.h"
#include "platform/ColourDialog.h"
#include "platform/FileDialog.h"

namespace {

bool g_installed = false;

MessageBoxStorageReporter& StorageMessages()
{
    // Created on first use and kept until the program exits, so the pointer handed to SetDefault
    // stays valid.
    static MessageBoxStorageReporter reporter;
    return reporter;
}

} // namespace

PlatformSkinReporter& PlatformBridge::SkinMessages()
{
    static PlatformSkinReporter reporter;
    return reporter;
}

void PlatformBridge::Install()
{
    StorageReporter::SetDefault(&StorageMessages());
    SkinReporter::SetCurrent(&SkinMessages());
    // The lambdas reorder the arguments: the chooser receives the colour first, while the dialog
    // takes the parent first.
    CColorButton::SetChooser([](const QColor& current, QWidget* parent) {
        return quilla::platform::ColourDialog::Choose(parent, current);
    });
    CDirDialog::SetChooser([](const QString& title, const QString& startFolder, QWidget* parent) {
        return quilla::platform::FileDialog::ChooseFolder(parent, title, startFolder);
    });
    g_installed = true;
}

void PlatformBridge::Uninstall()
{
    // A second Uninstall, or one without a prior Install, returns here.
    if (!g_installed) {
        return;
    }
    StorageReporter::SetDefault(nullptr);
    SkinReporter::SetCurrent(nullptr);
    CColorButton::SetChooser({});
    CDirDialog::SetChooser({});
    // Clears the fallback owner, so the reporter keeps no window once the bridge is removed.
    SkinMessages().SetFallbackOwner(nullptr);
    g_installed = false;
}

bool PlatformBridge::Installed()
{
    return g_installed;
}
