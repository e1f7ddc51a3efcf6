#pragma once

// Turns an image the user brings into an entry (a file, or image data pasted or dropped) into
// the picture the entry stores: upright (the orientation a camera wrote into its EXIF data is
// applied), at most MaxLongSide pixels on its long side (never enlarged), and in one of the two
// kinds an entry keeps:
//   - PNG when the image has transparent pixels, or when it comes from a lossless source
//     (PNG, GIF, BMP, pasted data...) and PNG costs at most twice the bytes of JPEG: drawings,
//     diagrams and screenshots stay sharp;
//   - JPEG (quality JpegQuality) otherwise: photos, and lossless images with photo-like content.
// A PNG or JPEG file that needs no change keeps its own bytes. Reading is bounded: the size an
// image claims is checked before anything is decoded, and images over the pixel limits are
// refused with a message, as are damaged ones.

#include "richtext/EmbeddedPicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace quilla::platform {

struct PreparedPicture
{
    std::optional<quilla::richtext::EmbeddedPicture> picture;
    // Why there is no picture, as the user is told.
    QString error;
};

class PicturePreparer
{
public:
    static constexpr int MaxLongSide = 1600;
    static constexpr int JpegQuality = 85;
    // JPEG decodes at a fraction of its size, so larger photos are fine; other formats decode
    // whole.
    static constexpr qint64 MaxJpegPixels = 250'000'000;
    static constexpr qint64 MaxOtherPixels = 50'000'000;
    // Larger files are not read at all.
    static constexpr qint64 MaxFileBytes = 200 * 1024 * 1024;

    // maxShownWidth: the widest the picture may be shown, in 1/96 inch (the editor's text
    // width); 0 or less for no cap. The shown size is the pixel size at 96 pixels an inch.
    static PreparedPicture FromBytes(const QByteArray& bytes, qreal maxShownWidth);
    static PreparedPicture FromImage(const QImage& image, qreal maxShownWidth);
    static PreparedPicture FromFile(const QString& path, qreal maxShownWidth);

    // The size to show `pixels` at: its own size, narrowed (keeping the proportions) to
    // maxShownWidth.
    static QSizeF ShownSize(QSize pixels, qreal maxShownWidth);
};

} // namespace quilla::platform
