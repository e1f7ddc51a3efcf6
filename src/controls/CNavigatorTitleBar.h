#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the navigator tool window; its reaction to the mouse belongs to that window.
class CNavigatorTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    using CCustomTitleBar::CCustomTitleBar;
};
