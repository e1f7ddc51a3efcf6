#pragma once

// Paragraph formatting of rich text. Lengths are in twips (1/1440 inch), as rich text stores them.

namespace quilla::richtext {

enum class Alignment : unsigned char { Left, Center, Right, Justify };

struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0; // relative to leftIndent; negative for a hanging indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    // Line spacing as rich text writes it: 0 is single. With lineSpacingMultiple the value is in
    // 240ths of a line (360 is one and a half lines); without it, positive means "at least" and
    // negative "exactly" that many twips.
    int lineSpacing = 0;
    bool lineSpacingMultiple = false;

    bool operator==(const ParagraphFormat&) const = default;
};

} // namespace quilla::richtext
