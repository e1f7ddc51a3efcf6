/*
 * A message without an owner of its own is kept above the fallback window, but only while that
 * window is visible.
 */
#include "shell/PlatformSkinReporter.h"

#include "skin/MessageBoxSkinReporter.h"

void PlatformSkinReporter::Report(const SkinMessage& message)
{
    QWidget* owner = message.owner.data();
    if (owner == nullptr && m_fallbackOwner != nullptr && m_fallbackOwner->isVisible()) {
        owner = m_fallbackOwner.data();
    }
    MessageBoxSkinReporter::ShowThroughPlatform(owner, message);
}
