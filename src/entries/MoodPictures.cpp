/*
 * Hands out face bitmaps by mood from a static cache of seven, filled from the program folder and
 * filled again whenever that folder changes.
 */
#include "entries/MoodPictures.h"

#include "appstate/AppState.h"

#include <QDir>
#include <array>

QPixmap MoodPictures::Face(int mood)
{
    static std::array<QPixmap, 7> faces;
    static QString loadedFrom;
    static bool loaded = false;
    if (!loaded || loadedFrom != app::ProgramFolder) {
        loaded = true;
        loadedFrom = app::ProgramFolder;
        for (int m = -3; m <= 3; ++m) {
            faces[static_cast<std::size_t>(m + 3)] =
                QPixmap(QDir(app::ProgramFolder).filePath(QStringLiteral("face%1.bmp").arg(m)));
        }
    }
    // Mood -3 uses slot 0 and mood 3 uses slot 6.
    return mood >= -3 && mood <= 3 ? faces[static_cast<std::size_t>(mood + 3)] : QPixmap();
}
