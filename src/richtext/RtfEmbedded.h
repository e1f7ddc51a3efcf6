#pragma once

// The picture, object or shape group the rich text parser is inside: where it began, the
// picture read from it, and what it becomes when it closes. PNG and JPEG pictures become
// pictures; every other group is kept as the text it was read from.

#include "richtext/CharFormat.h"
#include "richtext/EmbeddedPicture.h"
#include "richtext/RtfPicture.h"

#include <QStringView>
#include <optional>

namespace quilla::richtext {

class RtfEmbedded
{
public:
    struct Found
    {
        EmbeddedPicture picture;
        CharFormat format;
        qsizetype start = 0; // where its group begins in the input
    };

    // Picture data beyond `maxPictureBytes` is refused, and so is a kept group longer than
    // twice that (hex takes two characters a byte).
    explicit RtfEmbedded(qsizetype maxPictureBytes) : maxPictureBytes_(maxPictureBytes) {}

    // True while a group is open.
    bool active() const { return picture_.depth != 0 || shape_.depth != 0 || object_.depth != 0; }
    bool pictureOpen() const { return picture_.depth != 0; }

    // Groups begin at the parser's group `depth`, their brace at `start` of the input.
    void beginPicture(std::size_t depth, qsizetype start, const CharFormat& format);
    void beginShape(std::size_t depth, qsizetype start, const CharFormat& format);
    void beginObject(std::size_t depth, qsizetype start, const CharFormat& format);

    // The data of the picture whose own group is at `depth`; null for any other group.
    RtfPicture* pictureAt(std::size_t depth);

    // The group at `depth` closes, its closing brace ending at `end` of `input`. Gives what it
    // holds, unless a shape still waits for its own end or the group was refused (`refused`).
    std::optional<Found> end(std::size_t depth, QStringView input, qsizetype end, bool& refused);

private:
    struct Group
    {
        std::size_t depth = 0; // 0: none
        qsizetype start = 0;
        CharFormat format;
    };

    std::optional<Found> kept(const Group& group, QStringView input, qsizetype end, QSizeF shown,
                              bool& refused) const;

    qsizetype maxPictureBytes_;
    Group picture_;
    Group shape_; // a shape's wrapping: its picture_ is what is shown
    Group object_;
    std::optional<RtfPicture> data_;             // of picture_
    std::optional<EmbeddedPicture> shapeResult_; // the picture read inside shape_
    bool shapeRefused_ = false;                  // the picture inside shape_ was too large
};

} // namespace quilla::richtext
