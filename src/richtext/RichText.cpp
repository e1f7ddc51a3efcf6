/*
 * Public entry points that accept RTF or plain text. IsRtf decides which path a text takes. RTF
 * goes through RtfParser into a sink: RichDocumentSink for a full document, PlainTextSink for
 * plain text only. Plain text is split into lines here. The results then feed QtDocumentBridge,
 * RtfWriter, MarkdownWriter or HtmlWriter.
 */
#include "richtext/RichText.h"

#include "richtext/HtmlWriter.h"
#include "richtext/MarkdownWriter.h"
#include "richtext/PlainTextSink.h"
#include "richtext/QtDocumentBridge.h"
#include "richtext/RichDocumentSink.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfWriter.h"
#include "richtext/VisibleText.h"

#include <QFont>
#include <QTextDocument>
#include <cmath>

namespace quilla::richtext {

namespace {

// Plain text is read line by line; any of CR LF, CR and LF ends a line.
template <typename OnLine> void forEachLine(QStringView text, OnLine onLine)
{
    // The last line is always reported, even when empty: "a\n" gives "a" and then "". For
    // "a\r\nb", "a" is reported, the '\n' is skipped, start becomes 3, and "b" comes last.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            onLine(text.sliced(start, i - start), false);
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    onLine(text.sliced(start), true);
}

} // namespace

bool IsRtf(QStringView text)
{
    qsizetype i = 0;
    // Whitespace and byte order marks ahead of the RTF header are skipped.
    while (i < text.size() && (text[i].isSpace() || text[i] == QChar::ByteOrderMark)) {
        ++i;
    }
    return text.sliced(i).startsWith(u"{\\rtf");
}

RichDocument ReadRichText(QStringView text)
{
    if (IsRtf(text)) {
        RichDocumentSink sink;
        RtfParser parser(sink);
        parser.parse(text);
        return sink.take();
    }
    RichDocument document;
    QString visible;
    // Each line becomes one paragraph with default formats; the last line does not end its
    // paragraph, so no trailing empty paragraph appears.
    forEachLine(text, [&](QStringView line, bool last) {
        visible.clear();
        VisibleText::append(visible, line);
        document.appendText(visible, CharFormat{});
        if (!last) {
            document.endParagraph(ParagraphFormat{}, CharFormat{});
        }
    });
    return document;
}

QString PlainText(QStringView text)
{
    if (IsRtf(text)) {
        // Reserves half the input size as an estimate, because RTF markup takes up much of the
        // input.
        PlainTextSink sink(text.size() / 2);
        RtfParser parser(sink);
        parser.parse(text);
        return sink.take();
    }
    QString out;
    out.reserve(text.size());
    QString visible;
    forEachLine(text, [&](QStringView line, bool last) {
        visible.clear();
        VisibleText::append(visible, line);
        VisibleText::appendPlain(out, visible);
        if (!last) {
            out.append(u'\n');
        }
    });
    return out;
}

bool HasPicturesOrObjects(QStringView text)
{
    if (!IsRtf(text)) {
        return false;
    }
    // A PlainTextSink is enough here because the parser notes embedded groups itself through
    // sawEmbedded().
    PlainTextSink sink;
    RtfParser parser(sink);
    parser.parse(text);
    return parser.sawEmbedded();
}

bool LosesPicturesOrObjects(QStringView text)
{
    if (!IsRtf(text)) {
        return false;
    }
    // RichDocumentSink asks for pictures, so they are actually read and oversized or cut-off ones
    // are reported as refused.
    RichDocumentSink sink;
    RtfParser parser(sink);
    parser.parse(text);
    return parser.refusedEmbedded();
}

void LoadIntoDocument(QStringView text, QTextDocument& document)
{
    QtDocumentBridge::fill(document, ReadRichText(text));
}

QString ToRtf(const QTextDocument& document)
{
    if (document.isEmpty()) {
        return {};
    }
    RtfWriter::Defaults defaults;
    const QFont font = document.defaultFont();
    if (!font.family().isEmpty()) {
        defaults.family = font.family();
    }
    if (font.pointSizeF() > 0) {
        // A 10.5-point default font gives 21 half-points.
        defaults.halfPoints = static_cast<int>(std::lround(font.pointSizeF() * 2));
    }
    return RtfWriter::write(QtDocumentBridge::read(document), defaults);
}

QString ToRtf(const RichDocument& document)
{
    return RtfWriter::write(document, RtfWriter::Defaults{});
}

QString ToMarkdown(QStringView text, const PictureLinker& pictures)
{
    return MarkdownWriter::write(ReadRichText(text), pictures);
}

QString ToHtml(QStringView text, const PictureLinker& pictures)
{
    return HtmlWriter::write(ReadRichText(text), pictures);
}

std::vector<EmbeddedPicture> PicturesIn(QStringView text)
{
    std::vector<EmbeddedPicture> pictures;
    // Plain text holds no pictures, so it is not parsed at all.
    if (!IsRtf(text)) {
        return pictures;
    }
    const RichDocument document = ReadRichText(text);
    for (const Paragraph& paragraph : document.paragraphs()) {
        for (const TextRun& run : paragraph.runs) {
            if (run.picture) {
                pictures.push_back(*run.picture);
            }
        }
    }
    return pictures;
}

} // namespace quilla::richtext
