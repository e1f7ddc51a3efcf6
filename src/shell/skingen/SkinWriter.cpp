/*
 * Writes a skin's bitmaps and index file, and the mood faces, beneath one program folder. Every
 * file is encoded in memory and written through QSaveFile, so a failed write leaves no
 * half-written file. The first failure stops the run and leaves its reason in m_error; files
 * already written stay in place.
 */
#include "shell/skingen/SkinWriter.h"

#include "shell/skingen/MoodFace.h"
#include "skin/SkinLoader.h"
#include "skin/SkinPicture.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

SkinWriter::SkinWriter(const QString& programFolder) : m_folder(programFolder)
{
    // Later paths are built by plain concatenation with names such as "QLSkins/" and "face-3.bmp",
    // so the folder must end in a slash.
    if (!m_folder.endsWith(QLatin1Char('/'))) {
        m_folder += QLatin1Char('/');
    }
}

bool SkinWriter::WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A short write also counts as failure. commit replaces the target only when every step before
    // it has succeeded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool SkinWriter::WriteBitmap(const QString& path, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 24-bit bitmaps: no alpha channel, as the skin format expects.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
        m_error = path + QStringLiteral(": cannot encode the picture");
        return false;
    }
    return WriteFile(path, bytes);
}

bool SkinWriter::WriteSkin(const SkinDesign& design, const QMap<QString, QImage>& pictures,
                           const QMap<QString, QImage>& highDensity)
{
    const QString skins = m_folder + QStringLiteral("QLSkins/");
    const QString folder = skins + design.name;
    if (!QDir().mkpath(folder)) {
        m_error = folder + QStringLiteral(": cannot create the folder");
        return false;
    }
    for (const char* name : SkinLoader::PictureNames()) {
        const QString picture = QString::fromLatin1(name);
        if (!pictures.contains(picture)) {
            m_error = design.name + QStringLiteral(": no picture ") + picture;
            return false;
        }
        // The files take the .qls extension, although their content is BMP.
        const QString fileName = picture + QStringLiteral(".qls");
        if (!WriteBitmap(folder + QLatin1Char('/') + fileName, pictures.value(picture))) {
            return false;
        }
        if (highDensity.contains(picture) &&
            !WriteBitmap(folder + QLatin1Char('/') + SkinPicture::HighDensityName(fileName),
                         highDensity.value(picture))) {
            return false;
        }
    }
    // The index is written last, beside the picture folder rather than inside it.
    return WriteFile(skins + design.name + QStringLiteral(".QLS"), design.Index().Bytes());
}

bool SkinWriter::WriteMoodFaces()
{
    if (!QDir().mkpath(m_folder)) {
        m_error = m_folder + QStringLiteral(": cannot create the folder");
        return false;
    }
    // arg(-3) gives "face-3.bmp", so the seven files run from face-3 to face3.
    for (int mood = -3; mood <= 3; ++mood) {
        if (!WriteBitmap(m_folder + QStringLiteral("face%1.bmp").arg(mood), MoodFace::Draw(mood))) {
            return false;
        }
    }
    return true;
}
