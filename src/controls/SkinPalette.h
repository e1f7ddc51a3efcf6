#pragma once

// Colours for the ordinary controls of a skinned window (labels, edits, lists, check boxes),
// taken from the skin's colour table so that text stays readable on light and dark skins.

#include <QPalette>

class SkinPalette
{
public:
    // The base palette with the skin's colours laid over it; the base itself while no skin
    // has been loaded.
    static QPalette Make(const QPalette& base);
    // For check boxes and radio buttons: the style outlines their indicators in a shade of the
    // window colour, which vanishes on a dark skin; there they get a light one.
    static QPalette ForIndicators(const QPalette& skinned);
    // For scroll bars: a thumb that stands out from its groove on light and dark skins alike.
    static QPalette ForScrollBars(const QPalette& skinned);

    // Gives the whole program the skin's palette, so that windows the program does not draw
    // itself (message boxes, file dialogs, the help window) follow the skin too. Called once
    // the skin is loaded.
    static void ApplyToApplication();

    // Whether a skin's colours are in force.
    static bool SkinLoaded();
};
