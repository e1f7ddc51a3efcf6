#include "richtext/RtfPicture.h"

#include "richtext/CodePage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace quilla::richtext {

namespace {

// A twip is 1/1440 inch; shown sizes are in 1/96 inch.
constexpr double TwipsPerUnit = 15.0;
// Beyond these no picture is meant: 22 inches, a million pixels a side, 100 times its size.
constexpr int MaxTwips = 31680;
constexpr int MaxPixels = 1 << 20;
constexpr int MaxScale = 10000;

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

int clamped(const RtfTokenizer::Token& token, int most)
{
    return token.hasParameter ? std::clamp(token.parameter, 0, most) : 0;
}

// The pixel size from the image's header, without decoding it.
QSize headerSize(const QByteArray& bytes, EmbeddedPicture::Kind kind)
{
    // Data that does not even start like its kind is not handed to a decoder, which would only
    // complain about it on the console.
    const bool jpeg = kind == EmbeddedPicture::Kind::Jpeg;
    if (!bytes.startsWith(jpeg ? QByteArrayView("\xff\xd8")
                               : QByteArrayView("\x89PNG\r\n\x1a\n"))) {
        return {};
    }
    QByteArray copy = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind == EmbeddedPicture::Kind::Jpeg ? "jpeg" : "png");
    return reader.size();
}

} // namespace

void RtfPicture::onWord(RtfKeyword keyword, const RtfTokenizer::Token& token)
{
    switch (keyword) {
    case RtfKeyword::PngBlip:
        kind_ = EmbeddedPicture::Kind::Png;
        return;
    case RtfKeyword::JpegBlip:
        kind_ = EmbeddedPicture::Kind::Jpeg;
        return;
    case RtfKeyword::PictureWidth:
        width_ = clamped(token, MaxPixels);
        return;
    case RtfKeyword::PictureHeight:
        height_ = clamped(token, MaxPixels);
        return;
    case RtfKeyword::PictureGoalWidth:
        goalWidth_ = clamped(token, MaxTwips);
        return;
    case RtfKeyword::PictureGoalHeight:
        goalHeight_ = clamped(token, MaxTwips);
        return;
    case RtfKeyword::PictureScaleX:
        scaleX_ = token.hasParameter ? std::clamp(token.parameter, 1, MaxScale) : 100;
        return;
    case RtfKeyword::PictureScaleY:
        scaleY_ = token.hasParameter ? std::clamp(token.parameter, 1, MaxScale) : 100;
        return;
    default:
        return;
    }
}

void RtfPicture::appendByte(char byte)
{
    if (data_.size() >= maxBytes_) {
        tooLarge_ = true;
        return;
    }
    data_.append(byte);
}

void RtfPicture::onHex(QStringView text)
{
    if (tooLarge_) {
        return;
    }
    for (const QChar c : text) {
        const int value = hexValue(c.unicode());
        if (value < 0) {
            continue;
        }
        if (highNibble_ < 0) {
            highNibble_ = value;
        } else {
            appendByte(static_cast<char>(highNibble_ * 16 + value));
            highNibble_ = -1;
        }
    }
}

void RtfPicture::onBinary(QStringView raw)
{
    if (tooLarge_ || data_.size() + raw.size() > maxBytes_) {
        tooLarge_ = true;
        return;
    }
    data_.append(CodePage::windows1252Bytes(raw));
}

QSizeF RtfPicture::shownSize() const
{
    if (goalWidth_ <= 0 || goalHeight_ <= 0) {
        return {};
    }
    return QSizeF(goalWidth_ / TwipsPerUnit * scaleX_ / 100.0,
                  goalHeight_ / TwipsPerUnit * scaleY_ / 100.0);
}

std::optional<EmbeddedPicture> RtfPicture::take()
{
    if (!kind_ || tooLarge_ || data_.isEmpty()) {
        return std::nullopt;
    }
    EmbeddedPicture picture;
    picture.kind = *kind_;
    picture.bytes = std::move(data_);
    picture.pixels = headerSize(picture.bytes, picture.kind);
    if (!picture.pixels.isValid() || picture.pixels.isEmpty()) {
        picture.pixels = width_ > 0 && height_ > 0 ? QSize(width_, height_) : QSize();
    }
    // The goal size is the size at 100 percent; without one the picture's own pixels are.
    QSizeF shown(goalWidth_ / TwipsPerUnit, goalHeight_ / TwipsPerUnit);
    if (goalWidth_ <= 0 || goalHeight_ <= 0) {
        shown = QSizeF(picture.pixels);
    }
    if (!shown.isEmpty()) {
        picture.shown = QSizeF(shown.width() * scaleX_ / 100.0, shown.height() * scaleY_ / 100.0);
    }
    data_.clear();
    return picture;
}

} // namespace quilla::richtext
