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
    // Scroll bars in the skin's colours: the style draws the thumb and its groove from one
    // colour, so a light skin got a white thumb on a light grey groove; here the thumb is a
    // shade between face and text on a groove of the list colours, on light and dark skins.
    static QString ScrollBarStyleSheet();

    // Gives the whole program the skin's palette and scroll bars, so that windows the program
    // does not draw itself (message boxes, file dialogs, the help window) follow the skin too.
    // Called once the skin is loaded.
    static void ApplyToApplication();

    // Whether a skin's colours are in force.
    static bool SkinLoaded();
};
