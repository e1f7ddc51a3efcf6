#pragma once

// A picture or object inside an entry's text. PNG and JPEG pictures are shown and edited; any
// other kind (metafiles, device-independent bitmaps, OLE objects, drawings) is carried as the
// RTF group it was read from, so saving an edited entry writes it back byte for byte.

#include <QByteArray>
#include <QSize>
#include <QSizeF>

namespace quilla::richtext {

struct EmbeddedPicture
{
    enum class Kind { Png, Jpeg, Opaque };

    Kind kind = Kind::Png;
    // Png and Jpeg: the image file's bytes. Opaque: the whole RTF group as read, braces included.
    QByteArray bytes;
    // The picture's own size in pixels, when known (read from the image or the RTF group).
    QSize pixels;
    // The size it is shown at, in 1/96 inch; empty means its own size at 96 pixels an inch.
    QSizeF shown;

    bool operator==(const EmbeddedPicture&) const = default;
};

} // namespace quilla::richtext
