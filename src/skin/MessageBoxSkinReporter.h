#pragma once

#include "skin/SkinReporter.h"

// Shows each message in a modal message box with an OK button.
// While the platform's message-box seam is on (tests), the message goes through it instead.
class MessageBoxSkinReporter : public SkinReporter
{
public:
    void Report(const SkinMessage& message) override;

    // Shows the message through the platform's message boxes, over `owner`.
    static void ShowThroughPlatform(QWidget* owner, const SkinMessage& message);
};
