#pragma once

#include "controls/CCustomTitleBar.h"

// The title strip of the navigator tool window; its reaction to the mouse belongs to that window.
class CNavigatorTitleBar : public CCustomTitleBar
{
    Q_OBJECT
public:
    explicit CNavigatorTitleBar(QWidget* parent = nullptr) : CCustomTitleBar(parent)
    {
        // The strip opens and closes its drawer: keyboards and screen readers press it too.
        SetPressable(true);
        setAccessibleDescription(QStringLiteral("Opens or closes the navigator"));
    }
};
