#pragma once

// Collects the plain text of rich text while it is read, without building a document.

#include "richtext/RtfSink.h"

#include <QString>

namespace quilla::richtext {

class PlainTextSink : public RtfSink
{
public:
    explicit PlainTextSink(qsizetype expectedSize = 0) { text_.reserve(expectedSize); }

    bool wantsFormats() const override { return false; }
    void text(QStringView text, const CharFormat& format) override;
    void endParagraph(const ParagraphFormat& format, const CharFormat& mark) override;
    void finish(const ParagraphFormat& format, const CharFormat& mark) override;

    QString take() { return std::move(text_); }

private:
    QString text_;
};

} // namespace quilla::richtext
