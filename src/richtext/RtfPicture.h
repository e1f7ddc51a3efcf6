#pragma once

// Collects one {\pict ...} group while it is read: its kind, sizes and data, hex or binary.
// PNG and JPEG pictures become an EmbeddedPicture; the data kept is bounded.

#include "richtext/EmbeddedPicture.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfTokenizer.h"

#include <QByteArray>
#include <optional>

namespace quilla::richtext {

class RtfPicture
{
public:
    explicit RtfPicture(qsizetype maxBytes) : maxBytes_(maxBytes) {}

    // A control word of the group itself.
    void onWord(RtfKeyword keyword, const RtfTokenizer::Token& token);
    // Hex digits of the data; anything else in the text is layout.
    void onHex(QStringView text);
    // Raw data after \binN, one character per byte as the storage reads them.
    void onBinary(QStringView raw);

    bool isPngOrJpeg() const { return kind_.has_value(); }
    // More data than the limit: nothing beyond the limit was kept.
    bool tooLarge() const { return tooLarge_; }

    // The size the group asks it to be shown at, in 1/96 inch; empty when it names none.
    QSizeF shownSize() const;

    // The picture when it is a PNG or JPEG with data within the limit.
    std::optional<EmbeddedPicture> take();

private:
    void appendByte(char byte);

    qsizetype maxBytes_;
    std::optional<EmbeddedPicture::Kind> kind_;
    int width_ = 0; // \picw, \pich: pixels of a bitmap
    int height_ = 0;
    int goalWidth_ = 0; // \picwgoal, \pichgoal: twips
    int goalHeight_ = 0;
    int scaleX_ = 100; // percent
    int scaleY_ = 100;
    QByteArray data_;
    int highNibble_ = -1;
    bool tooLarge_ = false;
};

} // namespace quilla::richtext
