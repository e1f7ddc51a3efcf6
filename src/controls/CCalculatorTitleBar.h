#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the calculator tool window; its reaction to the mouse belongs to that window.
class CCalculatorTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    explicit CCalculatorTitleBar(QWidget* parent = nullptr) : CCustomTitleBar(parent)
    {
        // The strip opens and closes its drawer: keyboards and screen readers press it too.
        SetPressable(true);
        setAccessibleDescription(QStringLiteral("Opens or closes the calculator"));
    }
};
