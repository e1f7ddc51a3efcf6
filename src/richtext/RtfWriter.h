#pragma once

// Writes a RichDocument as a rich-edit control writes RTF: 7-bit ASCII, Windows-1252 characters
// as \'hh, all others as \uN?, formatting as changes from run to run.

#include "richtext/RichDocument.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quilla::richtext {

class RtfWriter
{
public:
    // What runs without a font or size of their own are written with.
    struct Defaults
    {
        QString family = QStringLiteral("Arial");
        int halfPoints = 24;
    };

    // An empty document is written as an empty text, as diaries store an empty entry text.
    static QString write(const RichDocument& document, const Defaults& defaults);

private:
    explicit RtfWriter(const Defaults& defaults) : defaults_(defaults) {}

    QString run(const RichDocument& document);
    CharFormat resolved(const CharFormat& format) const;
    void collectTables(const RichDocument& document);
    void writeHeader();
    void writeParagraph(const Paragraph& paragraph, const Paragraph* previous);
    void writeLink(const std::vector<TextRun>& runs, std::size_t begin, std::size_t end);
    void writeRun(const TextRun& run);
    void writePicture(const EmbeddedPicture& picture);
    void switchTo(const CharFormat& format);

    void word(const char* name);
    void word(const char* name, int parameter);
    void raw(const char* text);
    void text(QStringView text);
    void literal(char c);

    int fontIndex(const QString& family) const;
    int colourIndex(const std::optional<QRgb>& colour) const;

    Defaults defaults_;
    QStringList fonts_;
    std::vector<QRgb> colours_;
    CharFormat current_;
    QString out_;
    bool needSpace_ = false; // a control word was written last: literal text needs a delimiter
};

} // namespace quilla::richtext
