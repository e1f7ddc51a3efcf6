#pragma once

// Reads a picture of the skin for drawing on screen. Beside each picture a skin may hold a
// twin drawn at twice the size, named with "@2x" before the extension ("back_all@2x.qls"). On
// a high-density screen (device pixel ratio above 1) the twin is read instead, marked with a
// device pixel ratio of 2, so that it covers the same area as the picture but stays sharp.
// Sizes taken from a picture for layout must be its device-independent size.

#include <QImage>
#include <QString>

class SkinPicture
{
public:
    // "back_all.qls" gives "back_all@2x.qls"; a name without extension gets "@2x" at its end.
    static QString HighDensityName(const QString& fileName);

    // The picture (a file name inside the skin folder) for a screen of that pixel ratio: the
    // twin when the ratio is above 1 and the skin has a twin of exactly twice the picture's
    // size, the picture itself otherwise. A null image when the picture does not load.
    static QImage Load(const QString& fileName, qreal devicePixelRatio);
    // The same for the program's screens (the highest pixel ratio among them).
    static QImage Load(const QString& fileName);

    static qreal ScreenPixelRatio();
};
