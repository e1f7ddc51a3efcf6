#pragma once

// The two human figures of the body pain map, 110 by 260 pixels: a neutral silhouette on a
// card, with faint dots where the pain regions beside it lie.

#include "shell/skingen/SkinDesign.h"

#include <QImage>

class BodyFigure
{
public:
    static constexpr int kWidth = 110;
    static constexpr int kHeight = 260;

    // back: the figure seen from behind (regions 1 to 10 on the body page), else from the front
    // (regions 11 to 18).
    // scale 2 draws the same figure at twice the size, for high-density screens.
    static QImage Draw(const SkinDesign& design, bool back, int scale = 1);
};
