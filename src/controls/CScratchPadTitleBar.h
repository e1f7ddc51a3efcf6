#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the scratch pad tool window; its reaction to the mouse belongs to that window.
class CScratchPadTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    explicit CScratchPadTitleBar(QWidget* parent = nullptr) : CCustomTitleBar(parent)
    {
        // The strip opens and closes its drawer: keyboards and screen readers press it too.
        SetPressable(true);
        setAccessibleDescription(QStringLiteral("Opens or closes the scratch pad"));
    }
};
