#pragma once

// Everything that sets one generated skin apart from another: its name, the colour table of
// its index file and the colours its pictures are drawn with.

#include "skin/SkinIndex.h"

#include <QColor>
#include <QString>

struct SkinDesign
{
    QString name;
    QString author;
    int buttonHeight = 64;

    // Colour table of the index file.
    QColor borderHighlight, borderLight, borderShadow, borderDarkShadow;
    QColor buttonFace, buttonText, buttonTextActive, buttonTextDisabled, buttonTextShadow;
    QColor transparency;
    QColor listBackground, listText, checkedRowText, importantRowText, importantRowBackground;
    QColor editorText, editorBackground;
    QColor outline;

    // Drawing colours of the pictures.
    QColor background;       // base of the dialog background tile
    int textureStrength = 3; // largest brightness change of its grain
    QColor frameTop, frameBottom, frameEdge, frameInnerLight;
    QColor headerTop, headerBottom, headerText, headerTextSoft;
    QColor bandTop, bandBottom, bandLine;
    QColor panelTop, panelBottom, panelEdge;
    QColor iconInk, iconFill, iconAccent;
    QColor label, labelActive;
    QColor activeTop, activeBottom, activeBorder;
    QColor smallActiveFill, smallActiveText;
    QColor bodyCard, bodyCardEdge, bodyFill, bodyLine, bodyMarker, bodyCaption;

    SkinIndex Index() const;

    static SkinDesign QuillaWindows();
    static SkinDesign QuillaNight();
};
