/*
 * Turns picture addresses into EmbeddedPicture values. Load decodes base64 data: URIs itself and
 * hands every other address to the resolver. FromBytes keeps PNG and JPEG bytes as they are,
 * re-encodes any other format Qt can decode as PNG, and records the pixel size. FilesBeside reads
 * local paths and file: URLs through ReadFile, which enforces kMaxBytes.
 */
#include "journalimport/PictureLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>

namespace quilla::journalimport {

using richtext::EmbeddedPicture;

std::optional<EmbeddedPicture> PictureLoader::FromBytes(const QByteArray& bytes)
{
    EmbeddedPicture picture;
    // Only the leading signature bytes decide the kind. The size below comes from QImageReader
    // reading the header, not from decoding the whole picture.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        picture.kind = EmbeddedPicture::Kind::Png;
    } else if (bytes.startsWith("\xff\xd8\xff")) {
        picture.kind = EmbeddedPicture::Kind::Jpeg;
    } else {
        // GIF, BMP and the like: kept as PNG, which every reader of ours shows.
        QImage image;
        if (!image.loadFromData(bytes) || image.isNull()) {
            return std::nullopt;
        }
        QBuffer out(&picture.bytes);
        out.open(QIODevice::WriteOnly);
        if (!image.save(&out, "PNG")) {
            return std::nullopt;
        }
        picture.kind = EmbeddedPicture::Kind::Png;
        picture.pixels = image.size();
        return picture;
    }
    picture.bytes = bytes;
    QBuffer in(&picture.bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (!size.isValid()) {
        return std::nullopt; // a damaged picture would only show as a grey box
    }
    picture.pixels = size;
    return picture;
}

std::optional<QByteArray> PictureLoader::ReadFile(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    // The size is checked before opening, so an oversized file is never read into memory.
    if (!info.isFile() || info.size() > kMaxBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

PictureLoader::Resolver PictureLoader::FilesBeside(const QString& folder)
{
    return [folder](const QString& address) -> std::optional<QByteArray> {
        QString path = address;
        const QUrl url(address);
        if (url.isLocalFile()) {
            path = url.toLocalFile();
        } else if (!url.scheme().isEmpty() && url.scheme().size() > 1) {
            return std::nullopt; // web addresses are not fetched
        } else {
            path = QUrl::fromPercentEncoding(address.toUtf8());
        }
        if (QFileInfo(path).isRelative()) {
            path = QDir(folder).filePath(path);
        }
        return ReadFile(path);
    };
}

std::optional<EmbeddedPicture> PictureLoader::Load(const QString& address) const
{
    if (address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = address.indexOf(u',');
        // The part before the first comma must end with ";base64", so data URIs without base64
        // give nothing.
        if (comma < 0 || !address.left(comma).endsWith(QStringLiteral(";base64"))) {
            return std::nullopt;
        }
        const auto decoded = QByteArray::fromBase64Encoding(address.mid(comma + 1).toLatin1());
        return decoded ? FromBytes(*decoded) : std::nullopt;
    }
    if (!resolver_) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = resolver_(address);
    return bytes ? FromBytes(*bytes) : std::nullopt;
}

} // namespace quilla::journalimport
