/*
 * Tracks the one open picture, shape and object group of the RTF parser and decides what each
 * becomes when it closes. A picture inside a shape does not report on its own: its result or
 * refusal waits in shapeResult_ and shapeRefused_ until the shape closes. Pictures read as PNG or
 * JPEG come out as they are. Anything else is kept as an opaque picture whose bytes are the
 * group's raw RTF text from its opening brace to its closing one. beginX must be called before end
 * at the same depth.
 */
#include "richtext/RtfEmbedded.h"

#include "richtext/CodePage.h"

namespace quilla::richtext {

void RtfEmbedded::beginPicture(std::size_t depth, qsizetype start, const CharFormat& format)
{
    picture_ = Group{depth, start, format};
    // Each picture gets fresh data with the byte limit, replacing any earlier data.
    data_.emplace(maxPictureBytes_);
}

void RtfEmbedded::beginShape(std::size_t depth, qsizetype start, const CharFormat& format)
{
    shape_ = Group{depth, start, format};
    // Results left over from an earlier shape are cleared.
    shapeResult_.reset();
    shapeRefused_ = false;
}

void RtfEmbedded::beginObject(std::size_t depth, qsizetype start, const CharFormat& format)
{
    object_ = Group{depth, start, format};
}

RtfPicture* RtfEmbedded::pictureAt(std::size_t depth)
{
    // Only the picture's own depth gets its data; nested groups get null.
    return data_ && picture_.depth == depth ? &*data_ : nullptr;
}

std::optional<RtfEmbedded::Found> RtfEmbedded::end(std::size_t depth, QStringView input,
                                                   qsizetype end, bool& refused)
{
    // The picture closes first, because a shape or object may share its depth.
    if (picture_.depth == depth) {
        const Group group = picture_;
        picture_ = Group{};
        std::optional<EmbeddedPicture> read = data_->take();
        const QSizeF shown = data_->shownSize();
        const bool tooLarge = data_->tooLarge();
        data_.reset();
        // Outside any shape, a picture that is too large is refused, a decoded picture is
        // returned, and anything else is kept as raw text.
        if (shape_.depth == 0) {
            if (tooLarge) {
                refused = true;
                return std::nullopt;
            }
            if (read) {
                return Found{std::move(*read), group.format, group.start};
            }
            return kept(group, input, end, shown, refused);
        }
        // Inside a shape, the result is stored until the shape closes.
        if (tooLarge) {
            refused = true;
            shapeRefused_ = true;
        } else {
            shapeResult_ = std::move(read);
        }
        // A \pict written straight in the shape's own group closes with it: the shape must end
        // here too, or it would stay open and keep the text that follows as part of it.
        if (shape_.depth != depth) {
            return std::nullopt;
        }
    }
    if (shape_.depth == depth) {
        const Group group = shape_;
        shape_ = Group{};
        std::optional<EmbeddedPicture> read = std::move(shapeResult_);
        shapeResult_.reset();
        const bool wasRefused = shapeRefused_;
        shapeRefused_ = false;
        if (read) {
            return Found{std::move(*read), group.format, group.start};
        }
        // With no picture read and no refusal, the whole shape group is kept as raw text.
        return wasRefused ? std::nullopt : kept(group, input, end, QSizeF(), refused);
    }
    if (object_.depth == depth) {
        const Group group = object_;
        object_ = Group{};
        return kept(group, input, end, QSizeF(), refused);
    }
    return std::nullopt;
}

std::optional<RtfEmbedded::Found> RtfEmbedded::kept(const Group& group, QStringView input,
                                                    qsizetype end, QSizeF shown,
                                                    bool& refused) const
{
    // With maxPictureBytes_ of 1000000, a group of up to 2065536 characters is kept: twice the
    // limit for hex digits plus room for the rest.
    const qsizetype length = end - group.start;
    if (length > 2 * maxPictureBytes_ + 65536 || group.start < 0 || end > input.size()) {
        refused = true;
        return std::nullopt;
    }
    EmbeddedPicture picture;
    picture.kind = EmbeddedPicture::Kind::Opaque;
    // The group's text is stored as Windows-1252 bytes.
    picture.bytes = CodePage::windows1252Bytes(input.sliced(group.start, length));
    picture.shown = shown;
    return Found{std::move(picture), group.format, group.start};
}

} // namespace quilla::richtext
