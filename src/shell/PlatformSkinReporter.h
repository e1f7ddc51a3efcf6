#pragma once

// Shows the skins' and skinned windows' messages through the platform's message boxes, so
// that they look like every other box of the program and tests see them through its seam.

#include "skin/SkinReporter.h"

#include <QPointer>

class PlatformSkinReporter : public SkinReporter
{
public:
    void Report(const SkinMessage& message) override;

    // The window that boxes without an owner of their own are kept above (the splash window
    // while the skin loads, so that its messages never hide behind it); nullptr for none.
    void SetFallbackOwner(QWidget* window) { m_fallbackOwner = window; }

private:
    QPointer<QWidget> m_fallbackOwner;
};
