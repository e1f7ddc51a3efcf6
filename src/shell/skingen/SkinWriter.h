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

    // Writes "QLSkins/<name>.QLS" and the pictures of "QLSkins/<name>/", each with its twin
    // for high-density screens ("back_all@2x.qls") when highDensity holds one. Fails (with a
    // reason in Error()) when a picture of the skin is missing or a file cannot be written.
    bool WriteSkin(const SkinDesign& design, const QMap<QString, QImage>& pictures,
                   const QMap<QString, QImage>& highDensity = {});
    // Writes "face-3.bmp" to "face3.bmp".
    bool WriteMoodFaces();

    QString Error() const { return m_error; }

private:
    bool WriteFile(const QString& path, const QByteArray& bytes);
    bool WriteBitmap(const QString& path, const QImage& image);

    QString m_folder;
    QString m_error;
};
