// A picture's object character in a QTextDocument carries its bytes unchanged and shows a
// decoded image, or a placeholder when the picture cannot or should not be decoded.

#include "richtext/PictureFormat.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// Encodes the image into memory through a QBuffer. If saving fails, the returned array stays
// empty.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QTextFormat FirstObjectFormat(const QTextDocument& document)
{
    // Walks only the fragments of the first block and returns the first image format found. If
    // there is none, it returns an empty QTextFormat.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            return it.fragment().charFormat();
        }
    }
    return {};
}

TEST(PictureFormatTest, APictureKeepsItsBytesAndShowsItsImage)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    // A 30 x 20 pixel PNG meant to be shown at 60 x 40. The last two fields are the pixel size and
    // the shown size.
    const EmbeddedPicture png{EmbeddedPicture::Kind::Png, Encoded(image, "PNG"), QSize(30, 20),
                              QSizeF(60, 40)};

    QTextDocument document;
    QTextCursor cursor(&document);
    PictureFormat::Insert(cursor, png);

    const QTextFormat format = FirstObjectFormat(document);
    ASSERT_TRUE(PictureFormat::IsPicture(format));
    // The whole picture read from the format must equal what was inserted: kind, bytes and both
    // sizes.
    EXPECT_EQ(PictureFormat::Read(format), png);
    // The shown image is looked up as a document resource under the format's name, and it is
    // decoded at its own 30 x 20 pixels.
    const QImage shown =
        document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
            .value<QImage>();
    EXPECT_EQ(shown.size(), QSize(30, 20));
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(10, 200, 30));
}

TEST(PictureFormatTest, DamagedHugeAndOpaquePicturesAreNotDecoded)
{
    // A PNG header claiming 100000 x 100000 pixels, and nothing after it.
    const QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                                "000186a0000186a00806000000");
    const struct
    {
        EmbeddedPicture::Kind kind;
        QByteArray bytes;
    } cases[] = {
        {EmbeddedPicture::Kind::Png, QByteArrayLiteral("not a picture")},
        {EmbeddedPicture::Kind::Jpeg, QByteArray::fromHex("ffd8ffe000104a46")},
        {EmbeddedPicture::Kind::Png, huge},
        {EmbeddedPicture::Kind::Opaque, QByteArrayLiteral("{\\pict\\wmetafile8 0100}")},
    };
    for (const auto& c : cases) {
        // The pixel and shown sizes are left empty, so only the bytes describe the picture.
        const EmbeddedPicture picture{c.kind, c.bytes, {}, {}};
        EXPECT_TRUE(PictureFormat::Decode(picture).isNull());

        QTextDocument document;
        QTextCursor cursor(&document);
        PictureFormat::Insert(cursor, picture);
        const QTextFormat format = FirstObjectFormat(document);
        EXPECT_EQ(PictureFormat::Read(format)->bytes, c.bytes);
        // Decode returns null for each case, yet Insert keeps the bytes and still registers a
        // non-null image under the format's name, a placeholder.
        EXPECT_FALSE(
            document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                .value<QImage>()
                .isNull());
    }
}

TEST(PictureFormatTest, APhotoShownSmallIsDecodedSmallerAndSharpWhenShownLarger)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 160));
    // A 400 x 300 photo shown at 100 x 75, and a copy of it shown at its full 400 x 300.
    const EmbeddedPicture small{EmbeddedPicture::Kind::Jpeg, Encoded(photo, "JPEG"),
                                QSize(400, 300), QSizeF(100, 75)};
    EmbeddedPicture large = small;
    large.shown = QSizeF(400, 300);

    // Decoding ahead with Prepare (the list names small twice) and decoding on demand in Make must
    // give the same images.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "decoded ahead on all cores" : "decoded by Make");
        QTextDocument document;
        if (prepared) {
            PictureFormat::Prepare(document, {&small, &large, &small});
        }
        const auto shownImage = [&document](const QTextImageFormat& format) {
            return document.resource(QTextDocument::ImageResource, QUrl(format.name()))
                .value<QImage>();
        };
        const QTextImageFormat smallFormat = PictureFormat::Make(document, small);
        const QTextImageFormat largeFormat = PictureFormat::Make(document, large);
        // The small picture is shown at 100 x 75, and twice that is 200 x 150. For the large one,
        // twice 400 x 300 would be 800 x 600, but the result is capped at the photo's own 400 x
        // 300 pixels.
        EXPECT_EQ(shownImage(smallFormat).size(), QSize(200, 150)); // twice the shown size
        EXPECT_EQ(shownImage(largeFormat).size(), QSize(400, 300)); // never beyond its own
        EXPECT_EQ(PictureFormat::Read(smallFormat)->bytes, small.bytes);
    }
    // Decode without a document keeps the full 400 x 300 pixels. Only the image registered for
    // display is scaled.
    EXPECT_EQ(PictureFormat::Decode(small).size(), QSize(400, 300));
}

} // namespace
} // namespace quilla::richtext
