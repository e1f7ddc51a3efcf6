#pragma once

// The control words the rich text parser acts on.

#include <QStringView>

namespace quilla::richtext {

enum class RtfKeyword : unsigned char {
    Unknown,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Binary,
    // destinations
    FontTable,
    ColourTable,
    Field,
    FieldInstruction,
    FieldResult,
    Ignored,      // a destination whose text nobody sees
    Picture,      // a picture: PNG and JPEG are read, any other kind is kept as it is
    Object,       // an object or drawing: kept as it is
    ShapePicture, // a picture in a shape's wrapping: its picture is read
    // pictures
    PngBlip,
    JpegBlip,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    // font and colour tables
    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    Up,
    Down,
    FontSize,
    Colour,
    Highlight,
    Hidden,
    // paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LineSpacing,
    LineSpacingMultiple,
    SpaceAfter,
    SpaceBefore,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    // breaks and characters
    Paragraph,
    SectionOrPage,
    Line,
    Tab,
    Cell,
    Row,
    Character, // stands for the character given with it
};

class RtfKeywords
{
public:
    struct Entry
    {
        RtfKeyword keyword = RtfKeyword::Unknown;
        char16_t character = 0; // for RtfKeyword::Character
    };

    static Entry find(QStringView name);
};

} // namespace quilla::richtext
