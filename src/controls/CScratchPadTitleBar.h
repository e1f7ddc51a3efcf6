#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the scratch pad tool window; its reaction to the mouse belongs to that window.
class CScratchPadTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    using CCustomTitleBar::CCustomTitleBar;
};
