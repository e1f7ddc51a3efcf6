#pragma once

// Writes a RichDocument as a readable HTML fragment: one <p> per paragraph with its alignment,
// <br> for line breaks, <strong>, <em>, <u>, <s>, <sup>, <sub>, links and pictures as <img>.

#include "richtext/PictureLinker.h"
#include "richtext/RichDocument.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quilla::richtext {

class HtmlWriter
{
public:
    // Pictures are linked as `pictures` says; without a linker they are inlined as data URIs.
    static QString write(const RichDocument& document, const PictureLinker& pictures = {});

    // Escapes text for HTML content and attribute values.
    static QString escaped(QStringView text);

private:
    explicit HtmlWriter(const PictureLinker& pictures) : pictures_(pictures) {}

    void writeParagraph(const Paragraph& paragraph);
    QString source(const EmbeddedPicture& picture) const;
    void setTags(const QStringList& wanted);

    const PictureLinker& pictures_;
    std::vector<QString> sources_; // of the pictures of the paragraph being written
    QString out_;
    QStringList open_; // opening tags written and not yet closed, innermost last
};

} // namespace quilla::richtext
