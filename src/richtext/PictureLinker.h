#pragma once

// How the readable exports (HTML, Markdown) refer to pictures: a linker gives the address a
// picture is linked by, a file name beside the export or a data: URI, or an empty text to leave
// the picture out.

#include "richtext/EmbeddedPicture.h"

#include <QString>
#include <functional>

namespace quilla::richtext {

using PictureLinker = std::function<QString(const EmbeddedPicture&)>;

// The file name extension of a picture's kind ("png", "jpg"); empty for kinds kept as they are,
// which readable exports leave out.
QString PictureExtension(const EmbeddedPicture& picture);

// The picture inline as a data: URI; empty for kinds kept as they are.
QString PictureDataUri(const EmbeddedPicture& picture);

} // namespace quilla::richtext
