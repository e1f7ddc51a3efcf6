#pragma once

// The seven mood pictures, "face-3.bmp" to "face3.bmp", that lie beside the program. The main
// window loads them once and keeps them until it goes; the naming options show them.

#include <QPixmap>
#include <array>

class MoodFaces
{
public:
    static constexpr int kLowest = -3;
    static constexpr int kHighest = 3;

    // "face-3.bmp" for -3 ... "face3.bmp" for 3.
    static QString FileName(int mood);

    // Loads every face from the folder; a missing file leaves its face empty.
    void Load(const QString& folder);
    void Release();
    // The face of a mood from -3 to 3; empty for any other number or a face that did not load.
    QPixmap Face(int mood) const;
    int Loaded() const;

private:
    std::array<QPixmap, 7> m_faces;
};
