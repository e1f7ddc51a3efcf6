// Pictures brought into an entry: scaled down to the long-side limit, turned upright, stored as
// JPEG or PNG by their content, and refused with a message when damaged or too large, before
// any decoding.

#include "platform/PicturePreparer.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using quilla::platform::PicturePreparer;
using quilla::richtext::EmbeddedPicture;
using Kind = EmbeddedPicture::Kind;

namespace {

// Encodes an image into memory in the named format. JPEG uses quality 90, and every other format
// uses the writer's default, -1.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, qstrcmp(format, "jpeg") == 0 ? 90 : -1);
    return bytes;
}

// Smooth shading with a little grain, as a camera gives.
QImage Photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed draws the same grain on every run, so the sizes and kinds chosen from the
    // content stay the same between runs.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Grain runs from -4 to 4 on top of a ramp: at x = w/2 red is about 127 plus grain,
            // clamped to 0..255.
            const int grain = static_cast<int>(random.bounded(9)) - 4;
            line[x] = qRgb(std::clamp(x * 255 / w + grain, 0, 255),
                           std::clamp(y * 255 / h + grain, 0, 255),
                           std::clamp((x + y) * 127 / (w + h) + 64 + grain, 0, 255));
        }
    }
    return image;
}

// Flat colours and lines, as a drawing or a screenshot of a form.
QImage Drawing(int w, int h, bool transparent)
{
    // ARGB so that the transparent fill survives; over white the result is opaque.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(w / 8, h / 8, w / 3, h / 3), Qt::blue);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(0, h - 1, w - 1, 0);
    return image;
}

// A JPEG whose EXIF data says "turn 90 degrees clockwise to show": left half red, right blue.
QByteArray SidewaysJpeg()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the semicolon, so the fill is finished before
    // encoding.
    QPainter(&image).fillRect(0, 0, 20, 20, Qt::red);
    QByteArray jpeg = Encoded(image, "jpeg");
    const QByteArray exif = QByteArray::fromHex("ffe10022"                 // APP1, 34 bytes
                                                "457869660000"             // "Exif\0\0"
                                                "4d4d002a00000008"         // big-endian TIFF
                                                "0001"                     // one entry
                                                "011200030000000100060000" // orientation 6
                                                "00000000");
    // The APP1 segment goes right after the two-byte start-of-image marker, where JPEG readers
    // look for it.
    return jpeg.insert(2, exif);
}

// A small JPEG whose frame header claims w by h pixels.
QByteArray JpegClaiming(int w, int h)
{
    QByteArray jpeg = Encoded(Drawing(16, 16, false), "jpeg");
    // Finds the baseline frame header. After the marker come two bytes of segment length and one
    // byte of precision.
    const int frame = static_cast<int>(jpeg.indexOf(QByteArray::fromHex("ffc0")));
    // Height sits at bytes 5 and 6 and width at bytes 7 and 8, big-endian: 60000 goes in as 0xEA
    // then 0x60.
    jpeg[frame + 5] = static_cast<char>(h >> 8);
    jpeg[frame + 6] = static_cast<char>(h & 0xff);
    jpeg[frame + 7] = static_cast<char>(w >> 8);
    jpeg[frame + 8] = static_cast<char>(w & 0xff);
    return jpeg;
}

// A bitmap file header for w by h pixels of 24 bits, without the pixels.
QByteArray BmpClaiming(int w, int h)
{
    // Builds the 14-byte file header and the 40-byte info header in little-endian order, 54 bytes
    // in all, with no pixel data after them.
    QByteArray bmp("BM");
    const auto put32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            bmp.append(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    // The file size claims the header plus 3 bytes per pixel with no row padding: 10000 by 10000
    // claims 300,000,054 bytes, which still fits in 32 bits.
    put32(54 + 3u * w * h);
    put32(0);
    // Pixel data offset 54, then the info header size 40.
    put32(54);
    put32(40);
    put32(static_cast<quint32>(w));
    put32(static_cast<quint32>(h));
    // One colour plane and 24 bits per pixel, as two little-endian 16-bit fields.
    bmp.append("\x01\x00\x18\x00", 4);
    // Compression, image size, two resolutions and two colour counts, all zero.
    for (int i = 0; i < 6; ++i) {
        put32(0);
    }
    return bmp;
}

// One row of the table: the input, the width limit (0 where none applies), then either the
// expected picture or an error fragment.
struct Case
{
    const char* name;
    QByteArray bytes;
    qreal maxWidth;
    // Expected picture, or an empty error fragment when one is expected.
    Kind kind;
    QSize pixels;
    QSizeF shown;
    // Whether the stored bytes must equal the input; true only where the picture needed no change.
    bool sameBytes;
    const char* error;
};

} // namespace

TEST(PicturePreparer, PreparesFilesByTheirContent)
{
    const QByteArray smallPng = Encoded(Drawing(200, 100, false), "png");
    const QByteArray smallJpeg = Encoded(Photo(300, 200), "jpeg");
    // These expectations hold the long side to 1600 pixels: 4000 by 3000 becomes 1600 by 1200. A
    // 600 wide limit then shows it at 600 by 450, that is 1200 times 600/1600. The kind follows
    // the content, not the input format: a photo saved as PNG becomes JPEG and a drawing saved as
    // a bitmap becomes PNG.
    const Case cases[] = {
        {"big photo is scaled to the long side",
         Encoded(Photo(4000, 3000), "jpeg"),
         0,
         Kind::Jpeg,
         {1600, 1200},
         {1600, 1200},
         false,
         nullptr},
        {"shown no wider than the text",
         Encoded(Photo(4000, 3000), "jpeg"),
         600,
         Kind::Jpeg,
         {1600, 1200},
         {600, 450},
         false,
         nullptr},
        {"tall photo is scaled by its height",
         Encoded(Photo(1000, 2000), "jpeg"),
         0,
         Kind::Jpeg,
         {800, 1600},
         {800, 1600},
         false,
         nullptr},
        {"small drawing keeps its bytes",
         smallPng,
         0,
         Kind::Png,
         {200, 100},
         {200, 100},
         true,
         nullptr},
        {"small photo keeps its bytes",
         smallJpeg,
         0,
         Kind::Jpeg,
         {300, 200},
         {300, 200},
         true,
         nullptr},
        {"transparent drawing stays PNG when scaled",
         Encoded(Drawing(3200, 800, true), "png"),
         0,
         Kind::Png,
         {1600, 400},
         {1600, 400},
         false,
         nullptr},
        {"photo saved losslessly becomes JPEG",
         Encoded(Photo(800, 600), "png"),
         0,
         Kind::Jpeg,
         {800, 600},
         {800, 600},
         false,
         nullptr},
        {"drawing as bitmap becomes PNG",
         Encoded(Drawing(300, 300, false), "bmp"),
         0,
         Kind::Png,
         {300, 300},
         {300, 300},
         false,
         nullptr},
        {"damaged file",
         QByteArray("\x89PNG\r\n\x1a\n garbage, not a picture"),
         0,
         Kind::Png,
         {},
         {},
         false,
         "damaged"},
        {"truncated picture", smallPng.left(60), 0, Kind::Png, {}, {}, false, "damaged"},
        {"empty file", QByteArray(), 0, Kind::Png, {}, {}, false, "damaged"},
        {"not a picture",
         QByteArray("Dear diary, today..."),
         0,
         Kind::Png,
         {},
         {},
         false,
         "damaged"},
        {"JPEG claiming 3.6 billion pixels",
         JpegClaiming(60000, 60000),
         0,
         Kind::Png,
         {},
         {},
         false,
         "too large (60000 \u00d7 60000 pixels)"},
        {"bitmap claiming 100 million pixels",
         BmpClaiming(10000, 10000),
         0,
         Kind::Png,
         {},
         {},
         false,
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A maxWidth of 0 leaves the shown size equal to the pixel size in every case here.
        const auto prepared = PicturePreparer::FromBytes(c.bytes, c.maxWidth);
        if (c.error != nullptr) {
            ASSERT_FALSE(prepared.picture.has_value());
            EXPECT_TRUE(prepared.error.contains(QString::fromUtf8(c.error)))
                << prepared.error.toStdString();
            continue;
        }
        ASSERT_TRUE(prepared.picture.has_value()) << prepared.error.toStdString();
        const EmbeddedPicture& picture = *prepared.picture;
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.pixels, c.pixels);
        EXPECT_EQ(picture.shown, c.shown);
        // Compares bytes, so small pictures must come through untouched rather than re-encoded.
        EXPECT_EQ(picture.bytes == c.bytes, c.sameBytes);
        // What is stored is what it says it is.
        const QImage stored =
            QImage::fromData(picture.bytes, c.kind == Kind::Jpeg ? "JPEG" : "PNG");
        EXPECT_EQ(stored.size(), c.pixels);
    }
}

TEST(PicturePreparer, CameraOrientationIsAppliedBeforeStoring)
{
    const auto prepared = PicturePreparer::FromBytes(SidewaysJpeg(), 0);
    ASSERT_TRUE(prepared.picture.has_value()) << prepared.error.toStdString();
    // Orientation 6 swaps the sides, so 40 by 20 becomes 20 by 40.
    EXPECT_EQ(prepared.picture->pixels, QSize(20, 40));
    // Stored upright: read without any orientation, the left half is now the top half.
    const QImage stored = QImage::fromData(prepared.picture->bytes, "JPEG");
    ASSERT_EQ(stored.size(), QSize(20, 40));
    // Loose thresholds allow for JPEG loss. Point (10, 5) lies in the top half and (10, 35) in the
    // bottom half.
    EXPECT_GT(qRed(stored.pixel(10, 5)), 200);
    EXPECT_LT(qBlue(stored.pixel(10, 5)), 80);
    EXPECT_GT(qBlue(stored.pixel(10, 35)), 200);
}

TEST(PicturePreparer, PastedImagesAreBoundedToo)
{
    // Pasted images get the same 1600 limit: 3200 by 100 halves to 1600 by 50, and a drawing stays
    // PNG.
    const auto wide = PicturePreparer::FromImage(Drawing(3200, 100, false), 0);
    ASSERT_TRUE(wide.picture.has_value());
    EXPECT_EQ(wide.picture->kind, Kind::Png);
    EXPECT_EQ(wide.picture->pixels, QSize(1600, 50));

    // 640 by 480 is under the limit, but shown 320 wide it is 240 high.
    const auto screenshot = PicturePreparer::FromImage(Photo(640, 480), 320);
    ASSERT_TRUE(screenshot.picture.has_value());
    EXPECT_EQ(screenshot.picture->kind, Kind::Jpeg);
    EXPECT_EQ(screenshot.picture->shown, QSizeF(320, 240));

    // A null image gives no picture rather than failing.
    EXPECT_FALSE(PicturePreparer::FromImage(QImage(), 0).picture.has_value());
}
