#pragma once

// Character formatting of a run of rich text: what the entry editor offers, plus links.

#include <QRgb>
#include <QString>
#include <optional>

namespace quilla::richtext {

enum class VerticalPosition : unsigned char { Normal, Superscript, Subscript };

struct CharFormat
{
    QString family;     // empty: the document's default font
    int halfPoints = 0; // font size in half points; 0: the document's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition position = VerticalPosition::Normal;
    std::optional<QRgb> foreground; // none: the default text colour
    std::optional<QRgb> background; // none: no highlight
    QString link;                   // target of a hyperlink; empty when the run is no link

    bool operator==(const CharFormat&) const = default;
};

} // namespace quilla::richtext
