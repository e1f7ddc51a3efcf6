/*
 * Maps a picture's kind to a file extension or an inline data: URI, which PictureLinker callbacks
 * can use to address a picture in a readable export.
 */
#include "richtext/PictureLinker.h"

namespace quilla::richtext {

QString PictureExtension(const EmbeddedPicture& picture)
{
    switch (picture.kind) {
    case EmbeddedPicture::Kind::Png:
        return QStringLiteral("png");
    case EmbeddedPicture::Kind::Jpeg:
        return QStringLiteral("jpg");
    case EmbeddedPicture::Kind::Opaque:
        break;
    }
    // Opaque pictures get an empty extension, so an export that names files by extension has none
    // to use.
    return {};
}

QString PictureDataUri(const EmbeddedPicture& picture)
{
    // An empty result for opaque kinds or empty data tells the export to leave the picture out.
    if (picture.kind == EmbeddedPicture::Kind::Opaque || picture.bytes.isEmpty()) {
        return {};
    }
    // The MIME subtype is "jpeg" even though the file extension above is "jpg".
    const QString type = picture.kind == EmbeddedPicture::Kind::Jpeg ? QStringLiteral("jpeg")
                                                                     : QStringLiteral("png");
    return QStringLiteral("data:image/") + type + QStringLiteral(";base64,") +
           QString::fromLatin1(picture.bytes.toBase64());
}

} // namespace quilla::richtext
