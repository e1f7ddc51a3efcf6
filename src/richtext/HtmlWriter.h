#pragma once

// Writes a RichDocument as a readable HTML fragment: one <p> per paragraph with its alignment,
// <br> for line breaks, <strong>, <em>, <u>, <s>, <sup>, <sub> and links.

#include "richtext/RichDocument.h"

#include <QString>
#include <QStringList>

namespace quilla::richtext {

class HtmlWriter
{
public:
    static QString write(const RichDocument& document);

    // Escapes text for HTML content and attribute values.
    static QString escaped(QStringView text);

private:
    void writeParagraph(const Paragraph& paragraph);
    void setTags(const QStringList& wanted);

    QString out_;
    QStringList open_; // opening tags written and not yet closed, innermost last
};

} // namespace quilla::richtext
