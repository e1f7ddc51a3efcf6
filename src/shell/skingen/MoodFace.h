#pragma once

// The seven mood pictures, from -3 (very sad) to +3 (very happy).

#include <QImage>

class MoodFace
{
public:
    static constexpr int kSize = 48;
    static QImage Draw(int mood);
};
