#pragma once

// Turns the address of a picture in a source text into an embedded PNG or JPEG: a file beside
// the source (relative or absolute), a data: URI, or what a source maps its own addresses to.
// Other image kinds that Qt reads are converted to PNG. Files beyond a size limit, files that
// are no picture and missing files give nothing.

#include "richtext/EmbeddedPicture.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace quilla::journalimport {

class PictureLoader
{
public:
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // Finds the bytes of an address that is not a data: URI; empty when there are none.
    using Resolver = std::function<std::optional<QByteArray>(const QString& address)>;

    explicit PictureLoader(Resolver resolver = {}) : resolver_(std::move(resolver)) {}

    std::optional<richtext::EmbeddedPicture> Load(const QString& address) const;

    // A picture from image bytes; nothing when they are not an image.
    static std::optional<richtext::EmbeddedPicture> FromBytes(const QByteArray& bytes);
    // Reads a file of at most kMaxBytes.
    static std::optional<QByteArray> ReadFile(const QString& path);
    // A resolver for addresses relative to `folder` (or absolute, or file: URLs).
    static Resolver FilesBeside(const QString& folder);

private:
    Resolver resolver_;
};

} // namespace quilla::journalimport
