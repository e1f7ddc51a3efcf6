/*
 * Holds the seven faces in slots indexed by mood minus kLowest, so mood −3 is slot 0 and mood 3 is
 * slot 6.
 */
#include "shell/MoodFaces.h"

#include <QDir>

QString MoodFaces::FileName(int mood)
{
    return QStringLiteral("face%1.bmp").arg(mood);
}

void MoodFaces::Load(const QString& folder)
{
    const QDir dir(folder);
    for (int mood = kLowest; mood <= kHighest; ++mood) {
        // A missing or unreadable file gives a null pixmap, which Loaded does not count.
        m_faces[static_cast<std::size_t>(mood - kLowest)] = QPixmap(dir.filePath(FileName(mood)));
    }
}

void MoodFaces::Release()
{
    for (QPixmap& face : m_faces) {
        face = QPixmap();
    }
}

QPixmap MoodFaces::Face(int mood) const
{
    if (mood < kLowest || mood > kHighest) {
        return QPixmap();
    }
    return m_faces[static_cast<std::size_t>(mood - kLowest)];
}

int MoodFaces::Loaded() const
{
    int count = 0;
    for (const QPixmap& face : m_faces) {
        count += face.isNull() ? 0 : 1;
    }
    return count;
}
