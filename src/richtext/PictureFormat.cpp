/*
 * Keeps pictures in a QTextDocument as image characters. Make() takes the shown size and a
 * decoding size twice as large, names a resource after kind, content digest and decoding size, and
 * decodes (or draws a placeholder) only when the document lacks that resource. Kind, bytes and
 * pixel size ride on the format as custom properties, which IsPicture() and Read() check and read
 * back. Prepare() runs the same decoding earlier, spread over several threads, so that later
 * Make() calls find the resources ready; Insert() is Make() at a cursor.
 */
#include "richtext/PictureFormat.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <thread>

namespace quilla::richtext {

namespace {

// IsPicture() tests KindProperty to tell these pictures from other image formats in a document.
enum Property {
    KindProperty = QTextFormat::UserProperty + 0x5100,
    BytesProperty,
    PixelsProperty,
};

// Used when a picture has neither a shown nor a pixel size, and as the placeholder size when none
// is valid.
const QSize DefaultBox(96, 64);

// Opaque pictures map to "png" here, but Decode() returns before reading them.
QByteArray FormatName(EmbeddedPicture::Kind kind)
{
    return kind == EmbeddedPicture::Kind::Jpeg ? QByteArrayLiteral("jpeg")
                                               : QByteArrayLiteral("png");
}

// Shown pictures are decoded at up to twice their shown size: sharp on screens that double
// pixels and in print, and a photo shown small costs a fraction of its full decoding.
QSize DisplaySize(QSizeF shown)
{
    // Example: shown 150.4 by 100 gives 301 by 200; a tiny shown size such as 0.2 by 0.2 still
    // gives at least 1 by 1.
    return (shown * 2).toSize().expandedTo(QSize(1, 1));
}

QString ResourceName(const EmbeddedPicture& picture, QSize decoded)
{
    // Named by content and decoded size, so copies of one picture shown alike share one image,
    // and a picture shown larger gets an image of its own.
    const QByteArray digest = QCryptographicHash::hash(picture.bytes, QCryptographicHash::Sha1);
    return QStringLiteral("quilla-picture:%1-%2-%3x%4")
        .arg(static_cast<int>(picture.kind))
        .arg(QString::fromLatin1(digest.toHex()))
        .arg(decoded.width())
        .arg(decoded.height());
}

} // namespace

QImage PictureFormat::Decode(const EmbeddedPicture& picture, QSize atMost)
{
    if (picture.kind == EmbeddedPicture::Kind::Opaque || picture.bytes.isEmpty()) {
        return {};
    }
    // Data that does not start like its kind is damaged; a decoder would only complain about it.
    const bool jpeg = picture.kind == EmbeddedPicture::Kind::Jpeg;
    if (!picture.bytes.startsWith(jpeg ? QByteArrayView("\xff\xd8")
                                       : QByteArrayView("\x89PNG\r\n\x1a\n"))) {
        return {};
    }
    // QBuffer takes a pointer to a modifiable QByteArray, and picture is const, so a local array
    // is handed to it.
    QByteArray bytes = picture.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FormatName(picture.kind));
    // The size comes from the header, so the pixel limit is checked before the image is read; the
    // product is taken in qint64 so 50000 by 50000 cannot overflow int. Example: 8000 by 6000 is
    // 48,000,000, over the limit, so the result is null.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxDecodedPixels) {
        return {};
    }
    reader.setAutoTransform(false); // pictures are stored upright
    // JPEG decoders reduce while decoding; PNG would decode whole and then scale, slower still.
    if (picture.kind == EmbeddedPicture::Kind::Jpeg && atMost.isValid() &&
        (size.width() > atMost.width() || size.height() > atMost.height())) {
        // Example: a 4000 by 3000 JPEG with atMost 600 by 400 decodes at 533 by 400.
        reader.setScaledSize(size.scaled(atMost, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

QImage PictureFormat::Placeholder(QSize size, bool damaged)
{
    // Each side is capped at 1600; an invalid or empty size takes DefaultBox.
    size = size.isValid() && !size.isEmpty() ? size.boundedTo(QSize(1600, 1600)) : DefaultBox;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x80, 0x80, 0x80, 0x60));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    if (damaged) {
        painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
        painter.drawLine(image.rect().topRight(), image.rect().bottomLeft());
    }
    return image;
}

QSizeF PictureFormat::ShownSize(const EmbeddedPicture& picture)
{
    if (picture.shown.isValid() && !picture.shown.isEmpty()) {
        return picture.shown;
    }
    if (picture.pixels.isValid() && !picture.pixels.isEmpty()) {
        return QSizeF(picture.pixels);
    }
    return QSizeF(DefaultBox);
}

QTextImageFormat PictureFormat::Make(QTextDocument& document, const EmbeddedPicture& picture)
{
    const QSizeF shown = ShownSize(picture);
    const QString name = ResourceName(picture, DisplaySize(shown));
    // The resource is looked up first, so identical pictures at the same decoding size are decoded
    // once, including those Prepare() already decoded.
    if (document.resource(QTextDocument::ImageResource, QUrl(name)).isNull()) {
        QImage image = Decode(picture, DisplaySize(shown));
        if (image.isNull()) {
            // A PNG or JPEG that failed to decode is marked as damaged; an opaque picture gets a
            // plain box.
            image = Placeholder(shown.toSize(), picture.kind != EmbeddedPicture::Kind::Opaque);
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    QTextImageFormat format;
    format.setName(name);
    // The image is decoded at up to twice the shown size and drawn at the shown size set here.
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    format.setProperty(KindProperty, static_cast<int>(picture.kind));
    // The bytes ride on the format, so Read() returns what was read for saving, not the decoded
    // image.
    format.setProperty(BytesProperty, picture.bytes);
    format.setProperty(PixelsProperty, picture.pixels);
    return format;
}

void PictureFormat::Prepare(QTextDocument& document,
                            const std::vector<const EmbeddedPicture*>& pictures)
{
    struct Job
    {
        const EmbeddedPicture* picture;
        QString name;
        QSize size;
        QImage image;
    };
    std::vector<Job> jobs;
    // Opaque pictures are skipped, as they only get a placeholder; a name already queued or
    // already a resource is skipped, so each image is decoded once.
    for (const EmbeddedPicture* picture : pictures) {
        if (picture->kind == EmbeddedPicture::Kind::Opaque) {
            continue;
        }
        const QSize size = DisplaySize(ShownSize(*picture));
        QString name = ResourceName(*picture, size);
        const bool known = std::any_of(jobs.begin(), jobs.end(),
                                       [&name](const Job& job) { return job.name == name; });
        if (!known && document.resource(QTextDocument::ImageResource, QUrl(name)).isNull()) {
            jobs.push_back(Job{picture, std::move(name), size, {}});
        }
    }
    const std::size_t threads =
        std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    if (threads < 2) {
        return; // Make() decodes a single picture itself
    }
    // Each worker takes the next picture not yet taken; the images go into the document here,
    // on the document's own thread.
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &next] {
        // next++ is an atomic fetch-and-add, so each index is handed out once and each job's image
        // is written by one thread only.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].image = Decode(*jobs[i].picture, jobs[i].size);
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    // The calling thread decodes too, and join() below waits for the workers before jobs is read.
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const Job& job : jobs) {
        // A failed decode adds nothing; Make() then finds no resource, tries again and draws the
        // placeholder.
        if (!job.image.isNull()) {
            document.addResource(QTextDocument::ImageResource, QUrl(job.name), job.image);
        }
    }
}

void PictureFormat::Insert(QTextCursor& cursor, const EmbeddedPicture& picture)
{
    QTextDocument* document = cursor.document();
    // A cursor without a document inserts nothing.
    if (document != nullptr) {
        cursor.insertImage(Make(*document, picture));
    }
}

bool PictureFormat::IsPicture(const QTextFormat& format)
{
    return format.isImageFormat() && format.hasProperty(KindProperty);
}

std::optional<EmbeddedPicture> PictureFormat::Read(const QTextFormat& format)
{
    if (!IsPicture(format)) {
        return std::nullopt;
    }
    const QTextImageFormat image = format.toImageFormat();
    EmbeddedPicture picture;
    picture.kind = static_cast<EmbeddedPicture::Kind>(format.intProperty(KindProperty));
    picture.bytes = format.property(BytesProperty).toByteArray();
    picture.pixels = format.property(PixelsProperty).toSize();
    // The shown size comes back from the format's width and height, so a resize in the editor is
    // kept.
    picture.shown = QSizeF(image.width(), image.height());
    return picture;
}

} // namespace quilla::richtext
