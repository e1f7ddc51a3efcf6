#pragma once

// How a picture sits in a QTextDocument, which the editor, the viewer and printing work on: one
// object character whose QTextImageFormat names an image resource of the document and carries
// the picture's kind and bytes as properties. The resource is the decoded image (or a plain
// placeholder for kinds we do not draw, and for pictures that cannot or should not be decoded);
// the bytes are what gets saved. Width and height of the format are the shown size.

#include "richtext/EmbeddedPicture.h"

#include <QImage>
#include <QTextFormat>
#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace quilla::richtext {

class PictureFormat
{
public:
    // Largest picture decoded for display; larger ones show a placeholder and are kept as they are.
    static constexpr qint64 MaxDecodedPixels = 40'000'000;

    // Adds the picture's image to the document's resources and returns the object's format.
    static QTextImageFormat Make(QTextDocument& document, const EmbeddedPicture& picture);
    // Inserts the picture at the cursor.
    static void Insert(QTextCursor& cursor, const EmbeddedPicture& picture);
    // Decodes the images of pictures about to be made, on all processor cores at once, so that
    // Make() then finds them ready. Only a matter of speed.
    static void Prepare(QTextDocument& document,
                        const std::vector<const EmbeddedPicture*>& pictures);

    static bool IsPicture(const QTextFormat& format);
    // The picture an object character holds, its shown size taken from the format.
    static std::optional<EmbeddedPicture> Read(const QTextFormat& format);

    // The image to show: the decoded PNG or JPEG, or a null image when the bytes are damaged,
    // the kind is opaque or the picture is larger than MaxDecodedPixels. Decoding is bounded.
    // With `atMost` a JPEG larger than that is decoded at a reduced size that fits it, which
    // is several times faster; the bytes, and so what is saved, stay the same.
    static QImage Decode(const EmbeddedPicture& picture, QSize atMost = {});
    // What is drawn for a picture that is not decoded: a framed grey box of the shown size.
    static QImage Placeholder(QSize size, bool damaged);
    // The shown size in 1/96 inch: `shown` when set, else the pixel size, else a default box.
    static QSizeF ShownSize(const EmbeddedPicture& picture);
};

} // namespace quilla::richtext
