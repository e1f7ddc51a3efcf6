#pragma once

// Reads the instruction of a rich text field, such as HYPERLINK "http://example.org".

#include <QString>

namespace quilla::richtext {

class FieldInstruction
{
public:
    // The target of a HYPERLINK field (its address, with "#" and the location of a \l switch),
    // or an empty string for any other field.
    static QString hyperlinkTarget(QStringView instruction);

    // The instruction text of a HYPERLINK field to `target`, quoted as fields quote.
    static QString hyperlink(QStringView target);
};

} // namespace quilla::richtext
