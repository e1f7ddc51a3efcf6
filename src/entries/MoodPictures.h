#pragma once

// The seven mood pictures "face-3.bmp" .. "face3.bmp" in the program folder, loaded on first
// use and kept until the program ends.

#include <QPixmap>

class MoodPictures
{
public:
    // The picture of a mood from -3 to 3; empty for another number or a missing file.
    static QPixmap Face(int mood);
};
