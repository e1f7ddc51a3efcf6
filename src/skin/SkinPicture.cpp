/*
 * Turns a skin file name into an image for the screen. The normal picture is read through
 * SkinFiles. On a dense screen a "@2x" twin replaces it, but only when the twin exists and is
 * exactly twice as large.
 */
#include "skin/SkinPicture.h"

#include "skin/Skin.h"
#include "skin/SkinFiles.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

QImage ReadBitmap(const QString& path)
{
    return SkinFiles::ReadPicture(path);
}

} // namespace

QString SkinPicture::HighDensityName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1) {
        return fileName + QStringLiteral("@2x");
    }
    return fileName.left(dot) + QStringLiteral("@2x") + fileName.mid(dot);
}

qreal SkinPicture::ScreenPixelRatio()
{
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

QImage SkinPicture::Load(const QString& fileName)
{
    return Load(fileName, ScreenPixelRatio());
}

QImage SkinPicture::Load(const QString& fileName, qreal devicePixelRatio)
{
    const QImage picture = ReadBitmap(Skin::PicturePath(fileName));
    if (picture.isNull() || devicePixelRatio <= 1.0) {
        return picture;
    }
    const QString twinPath = Skin::PicturePath(HighDensityName(fileName));
    if (!QFileInfo::exists(twinPath)) {
        return picture;
    }
    QImage twin = ReadBitmap(twinPath);
    // A twin that does not match would misplace everything drawn over it: keep the picture.
    if (twin.size() != picture.size() * 2) {
        return picture;
    }
    twin.setDevicePixelRatio(2.0);
    return twin;
}
