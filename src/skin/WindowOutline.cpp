/*
 * Builds the main window's mask from the "back_large" picture. Region scans the window's size row
 * by row and asks InsideSpans for the runs of pixels that do not match the outline colour. It then
 * merges consecutive rows with identical runs into bands of rectangles. ComputeWindowOutline reads
 * the picture and applies the region as the window's mask, showing a wait cursor while it works.
 */
#include "skin/WindowOutline.h"

#include "skin/Skin.h"
#include "skin/SkinReporter.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QVector>
#include <QWidget>

namespace {

// Spans [left, right) of one row that belong to the window.
QVector<QPair<int, int>> InsideSpans(const QImage& picture, int y, int width, QRgb outline)
{
    QVector<QPair<int, int>> spans;
    const bool rowInPicture = y < picture.height();
    const QRgb* line =
        rowInPicture ? reinterpret_cast<const QRgb*>(picture.constScanLine(y)) : nullptr;
    // start is -1 while no span is open. Example: with width 5 and pixels O I I O I (O the outline
    // colour), the spans are [1,3) and [4,5), the last one closed after the loop. Rows or columns
    // beyond the picture count as inside.
    int start = -1;
    for (int x = 0; x < width; ++x) {
        // Only the 24 colour bits are compared, so alpha never decides.
        const bool outside =
            rowInPicture && x < picture.width() && (line[x] & 0xFFFFFF) == (outline & 0xFFFFFF);
        if (!outside && start < 0) {
            start = x;
        } else if (outside && start >= 0) {
            spans.append({start, x});
            start = -1;
        }
    }
    if (start >= 0) {
        spans.append({start, width});
    }
    return spans;
}

} // namespace

QRegion WindowOutline::Region(const QImage& picture, const QSize& windowSize, QRgb outlineColour)
{
    const int width = windowSize.width();
    const int height = windowSize.height();
    if (width <= 0 || height <= 0) {
        return QRegion();
    }
    // A high-density picture is read at its device-independent size: one pixel a window pixel.
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.devicePixelRatio() > 1.0) {
        image = image.scaled(image.deviceIndependentSize().toSize(), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }

    // Rows with the same spans are gathered into one band, so a picture with a few cut corners
    // gives a region of a few dozen rectangles.
    QRegion region;
    QVector<QPair<int, int>> bandSpans;
    int bandTop = 0;
    // A band covers rows from bandTop up to, but not including, bandBottom.
    auto flush = [&](int bandBottom) {
        for (const auto& span : bandSpans) {
            region += QRect(span.first, bandTop, span.second - span.first, bandBottom - bandTop);
        }
    };
    for (int y = 0; y < height; ++y) {
        QVector<QPair<int, int>> spans = InsideSpans(image, y, width, outlineColour);
        if (y == 0) {
            bandSpans = std::move(spans);
        } else if (spans != bandSpans) {
            flush(y);
            bandSpans = std::move(spans);
            bandTop = y;
        }
    }
    flush(height);
    return region;
}

bool WindowOutline::ComputeWindowOutline(QWidget* window, SkinReporter* reporter)
{
    // Both return paths restore the override cursor, so each set is matched by a restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QImageReader reader(Skin::PicturePath(QStringLiteral("back_large.qls")), "BMP");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        QGuiApplication::restoreOverrideCursor();
        SkinMessage message;
        message.text = QStringLiteral("Unable to load back_large.qls");
        message.caption = SkinCaption::AppName;
        message.owner = window;
        (reporter != nullptr ? *reporter : SkinReporter::Current()).Report(message);
        return false;
    }
    const QRgb outline = Skin::Colour(SkinColour::Outline).rgb();
    window->setMask(Region(picture, window->size(), outline));
    QGuiApplication::restoreOverrideCursor();
    return true;
}
