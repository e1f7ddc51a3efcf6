#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the calculator tool window; its reaction to the mouse belongs to that window.
class CCalculatorTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    using CCustomTitleBar::CCustomTitleBar;
};
