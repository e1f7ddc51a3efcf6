#pragma once

// The skin in force: loaded once at start-up and read by every window until the program ends.
// The loader writes it; windows only read it. Tests may set it up by hand.

#include "skin/SkinColour.h"
#include "skin/SkinIndex.h"

#include <QColor>
#include <QString>

class Skin
{
public:
    // The colour table of the index file (SkinColours).
    static const SkinIndex& Colours();
    static QColor Colour(SkinColour entry);
    // By byte offset, 92 to 160 in steps of 4; any other offset gives black.
    static QColor Colour(int offset);
    // The author text of the loaded index file.
    static QString Author();

    // The skin's picture folder: the skins folder plus the skin's name, without a final "/".
    static QString Folder();
    // Folder() + "/" + file name, for example PicturePath("back_all.qls").
    static QString PicturePath(const QString& fileName);

    // Height of "diary_normal", 20 to 200 once a skin has loaded.
    static int ButtonHeight();
    static QString BodyBackPicture();
    static QString BodyFrontPicture();

    static void SetColours(const SkinIndex& index);
    static void SetFolder(const QString& folder);
    static void SetButtonHeight(int height);
    static void SetBodyBackPicture(const QString& path);
    static void SetBodyFrontPicture(const QString& path);
    // Forgets everything (tests).
    static void Reset();
};
