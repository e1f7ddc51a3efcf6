#pragma once

#include "skin/SkinReporter.h"

// Shows each message in a modal message box with an OK button.
class MessageBoxSkinReporter : public SkinReporter
{
public:
    void Report(const SkinMessage& message) override;
};
