/*
 * Turns a file path, raw bytes or an already decoded QImage into the picture an entry stores, or
 * into a message for the user. FromFile checks the file size and hands the bytes to FromBytes.
 * FromBytes reads the claimed size and format, refuses images over the limits, and has the reader
 * shrink and rotate the image while decoding. FromImage applies the same limit and bounding to an
 * image in memory. Both end in Finish, which picks PNG or JPEG, keeps the source bytes where
 * nothing changed, and fills in the pixel and shown sizes.
 */
#include "platform/PicturePreparer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace quilla::platform {

using quilla::richtext::EmbeddedPicture;

namespace {

QString Damaged()
{
    return QStringLiteral("The picture cannot be read: it is damaged or of a kind Quilla Suite "
                          "does not know.");
}

QString TooLarge(QSize size, qint64 limit)
{
    return QStringLiteral("The picture is too large (%1 \u00d7 %2 pixels); pictures of up to %3 "
                          "million pixels can be added.")
        .arg(size.width())
        .arg(size.height())
        .arg(limit / 1'000'000);
}

// Writes the image into an in-memory buffer in the named Qt format. An empty result stands for a
// failed write, and Finish turns it into an error. Only "jpeg" gets the quality setting and an
// optimized write.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(PicturePreparer::JpegQuality);
        writer.setOptimizedWrite(true);
        // JPEG has no transparency: a picture without transparent pixels loses nothing here.
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            return {};
        }
    } else if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

// Returns true only when some pixel is not fully opaque. An image whose format has no alpha
// channel returns false without scanning, and an alpha channel whose pixels are all 255 also
// counts as opaque, so such an image may still go to JPEG.
bool HasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return false;
    }
    // After the conversion, every scan line can be read as 32-bit QRgb values whatever the image's
    // own format was.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return true;
            }
        }
    }
    return false;
}

// The stored form of an image that is already upright and small enough. `source` is the file's
// format ("jpeg", "png", ...) or empty for pasted image data; `original` its bytes, kept when
// `changed` is false and the kind stays the same.
PreparedPicture Finish(const QImage& image, const QByteArray& source, const QByteArray& original,
                       bool changed, qreal maxShownWidth)
{
    // The source bytes may be kept only when nothing was scaled or rotated and the source already
    // is the kind being stored. Pasted data has an empty source, so it is always encoded.
    const bool keepPng = !changed && source == "png";
    const bool keepJpeg = !changed && source == "jpeg";
    EmbeddedPicture picture;
    // Transparency is decided first, because only PNG can hold it.
    if (HasTransparentPixels(image)) {
        picture.kind = EmbeddedPicture::Kind::Png;
        picture.bytes = keepPng ? original : Encode(image, "png");
    } else if (source == "jpeg") {
        picture.kind = EmbeddedPicture::Kind::Jpeg;
        picture.bytes = keepJpeg ? original : Encode(image, "jpeg");
    } else {
        // A lossless source: PNG unless it costs much more than JPEG (photo-like content).
        const QByteArray png = keepPng ? original : Encode(image, "png");
        const QByteArray jpeg = Encode(image, "jpeg");
        // For example, PNG 300 KB against JPEG 120 KB gives 300 > 240, so JPEG is stored; PNG 200
        // KB against JPEG 120 KB gives PNG. A failed PNG encode falls back to JPEG, and a failed
        // JPEG encode keeps PNG.
        const bool pngWins = !png.isEmpty() && (jpeg.isEmpty() || png.size() <= 2 * jpeg.size());
        picture.kind = pngWins ? EmbeddedPicture::Kind::Png : EmbeddedPicture::Kind::Jpeg;
        picture.bytes = pngWins ? png : jpeg;
    }
    // If every encode in the chosen branch failed, the bytes are empty and the picture is refused
    // here.
    if (picture.bytes.isEmpty()) {
        return {std::nullopt, QStringLiteral("The picture could not be converted for the entry.")};
    }
    // This is the size after bounding, not the size the source claimed.
    picture.pixels = image.size();
    picture.shown = PicturePreparer::ShownSize(image.size(), maxShownWidth);
    return {picture, {}};
}

// A size with both sides within MaxLongSide comes back unchanged, so nothing is ever enlarged. A
// larger one is scaled keeping its proportions, for example 4000×3000 to 1600×1200.
QSize Bounded(QSize size)
{
    return size.width() > PicturePreparer::MaxLongSide ||
                   size.height() > PicturePreparer::MaxLongSide
               ? size.scaled(PicturePreparer::MaxLongSide, PicturePreparer::MaxLongSide,
                             Qt::KeepAspectRatio)
               : size;
}

// The QImageReader allocation limit is global and in megabytes, and 0 turns it off. A limit
// already set between 1 and 256 is kept; any other value becomes 256.
void BoundDecoding()
{
    // No reader anywhere in the program may allocate without limit.
    if (QImageReader::allocationLimit() <= 0 || QImageReader::allocationLimit() > 256) {
        QImageReader::setAllocationLimit(256);
    }
}

} // namespace

// For example, 1600×1200 with maxShownWidth 640 gives 640×480. A cap of 0 or less, or a picture
// narrower than the cap, keeps the pixel size.
QSizeF PicturePreparer::ShownSize(QSize pixels, qreal maxShownWidth)
{
    QSizeF shown(pixels);
    if (maxShownWidth > 0 && shown.width() > maxShownWidth) {
        shown = QSizeF(maxShownWidth, shown.height() * maxShownWidth / shown.width());
    }
    return shown;
}

PreparedPicture PicturePreparer::FromBytes(const QByteArray& bytes, qreal maxShownWidth)
{
    BoundDecoding();
    // QBuffer takes a pointer to a non-const QByteArray, hence the local copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // size() and format() report what the image claims without decoding the pixels, so the limits
    // below are checked before any large allocation.
    const QSize size = reader.size();
    const QByteArray format = reader.format().toLower();
    // Empty input, an unknown format and an invalid or zero size are all reported as damaged.
    if (bytes.isEmpty() || !reader.canRead() || !size.isValid() || size.isEmpty()) {
        return {std::nullopt, Damaged()};
    }
    // For example, 10000×10000 (100 million pixels) is accepted as JPEG but refused as PNG, while
    // 20000×15000 (300 million) is refused as either.
    const qint64 limit = format == "jpeg" ? MaxJpegPixels : MaxOtherPixels;
    // The product is taken in qint64 because sides such as 50000×50000 overflow int.
    if (qint64(size.width()) * size.height() > limit) {
        return {std::nullopt, TooLarge(size, limit)};
    }
    const QSize target = Bounded(size);
    const bool scaled = target != size;
    if (scaled) {
        // Having the reader scale while it decodes avoids keeping a full-size copy after the read.
        reader.setScaledSize(target);
    }
    // An orientation to apply means the decoded image no longer matches the file's bytes, so
    // Finish must encode it anew.
    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    const QImage image = reader.read();
    if (image.isNull()) {
        return {std::nullopt, Damaged()};
    }
    // The lower-cased format lets Finish compare it with "png" and "jpeg"; a scaled or turned
    // image is always encoded anew.
    return Finish(image, format, bytes, scaled || turned, maxShownWidth);
}

PreparedPicture PicturePreparer::FromImage(const QImage& image, qreal maxShownWidth)
{
    if (image.isNull()) {
        return {std::nullopt, Damaged()};
    }
    // An image already in memory has no JPEG decoding advantage, so the smaller limit applies.
    if (qint64(image.width()) * image.height() > MaxOtherPixels) {
        return {std::nullopt, TooLarge(image.size(), MaxOtherPixels)};
    }
    const QSize target = Bounded(image.size());
    // Bounded already kept the proportions, so IgnoreAspectRatio only makes the result hit the
    // exact target size.
    const QImage bounded = target == image.size() ? image
                                                  : image.scaled(target, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
    // There are no source bytes to keep, so Finish always encodes this image.
    return Finish(bounded, {}, {}, true, maxShownWidth);
}

PreparedPicture PicturePreparer::FromFile(const QString& path, qreal maxShownWidth)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt,
                QStringLiteral("\"%1\" cannot be opened: %2").arg(name, file.errorString())};
    }
    // The size is checked before readAll, so a file over the limit is never loaded. For example, a
    // 300 MB file is reported as 300 MB against 200 MB.
    if (file.size() > MaxFileBytes) {
        return {std::nullopt, QStringLiteral("\"%1\" is too large (%2 MB); picture files of up to "
                                             "%3 MB can be added.")
                                  .arg(name)
                                  .arg(file.size() >> 20)
                                  .arg(MaxFileBytes >> 20)};
    }
    PreparedPicture prepared = FromBytes(file.readAll(), maxShownWidth);
    if (!prepared.picture) {
        // FromBytes does not know the file name, so its message gets the name in front of it here.
        prepared.error = QStringLiteral("\"%1\": %2").arg(name, prepared.error);
    }
    return prepared;
}

} // namespace quilla::platform
