#pragma once

// Writes generated skins and mood faces into a program folder.

#include "shell/skingen/SkinDesign.h"

#include <QImage>
#include <QMap>
#include <QString>

class SkinWriter
{
public:
    explicit SkinWriter(const QString& programFolder);

    // Writes "QLSkins/<name>.QLS" and the pictures of "QLSkins/<name>/". Fails (with a reason
    // in Error()) when a picture of the skin is missing or a file cannot be written.
    bool WriteSkin(const SkinDesign& design, const QMap<QString, QImage>& pictures);
    // Writes "face-3.bmp" to "face3.bmp".
    bool WriteMoodFaces();

    QString Error() const { return m_error; }

private:
    bool WriteFile(const QString& path, const QByteArray& bytes);
    bool WriteBitmap(const QString& path, const QImage& image);

    QString m_folder;
    QString m_error;
};
