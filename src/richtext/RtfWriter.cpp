/*
 * Writes a RichDocument as rich text with Windows-1252 as the document code page. run() first
 * collects every font and colour used by runs and paragraph marks, after resolving them against
 * the defaults, so the header's tables are complete before any text refers to them, and then
 * writes each paragraph in turn. Paragraph properties are written only when they differ from the
 * previous paragraph's, and character properties only when they differ from current_, the format a
 * reader has in effect at that point. needSpace_ records whether the output ends in a control
 * word, so that literal text gets the one delimiter space a reader drops.
 */
#include "richtext/RtfWriter.h"

#include "richtext/CodePage.h"
#include "richtext/FieldInstruction.h"
#include "richtext/PictureFormat.h"
#include "richtext/VisibleText.h"

#include <algorithm>
#include <cmath>

namespace quilla::richtext {

QString RtfWriter::write(const RichDocument& document, const Defaults& defaults)
{
    // An empty document gives an empty string, not even a header.
    if (document.isEmpty()) {
        return {};
    }
    RtfWriter writer(defaults);
    return writer.run(document);
}

QString RtfWriter::run(const RichDocument& document)
{
    collectTables(document);
    writeHeader();
    const Paragraph* previous = nullptr;
    for (const Paragraph& paragraph : document.paragraphs()) {
        writeParagraph(paragraph, previous);
        previous = &paragraph;
    }
    raw("}\r\n");
    return std::move(out_);
}

CharFormat RtfWriter::resolved(const CharFormat& format) const
{
    // Families and links are normalised before the defaults fill gaps, so that fontIndex later
    // finds exactly the names collectTables recorded.
    CharFormat out = format;
    out.family = VisibleText::fontName(out.family);
    out.link = VisibleText::singleLine(out.link);
    if (out.family.isEmpty()) {
        out.family = defaults_.family;
    }
    if (out.halfPoints <= 0) {
        out.halfPoints = defaults_.halfPoints;
    }
    return out;
}

void RtfWriter::collectTables(const RichDocument& document)
{
    defaults_.family = VisibleText::fontName(defaults_.family);
    // The default family is always entry 0, matching \deff0; other families follow in first-seen
    // order without duplicates.
    fonts_.append(defaults_.family);
    auto note = [this](const CharFormat& raw) {
        const CharFormat format = resolved(raw);
        if (!fonts_.contains(format.family)) {
            fonts_.append(format.family);
        }
        // Absent colours add nothing; present ones are kept once each, in first-seen order, and
        // each sits one place later in the written table than in colours_.
        for (const std::optional<QRgb>& colour : {format.foreground, format.background}) {
            if (colour && std::find(colours_.begin(), colours_.end(), *colour) == colours_.end()) {
                colours_.push_back(*colour);
            }
        }
    };
    for (const Paragraph& paragraph : document.paragraphs()) {
        for (const TextRun& textRun : paragraph.runs) {
            note(textRun.format);
        }
        note(paragraph.mark);
    }
}

void RtfWriter::writeHeader()
{
    raw("{");
    word("rtf", 1);
    word("ansi");
    word("ansicpg", CodePage::Windows1252);
    word("deff", 0);
    raw("{");
    word("fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        raw("{");
        word("f", i);
        word("fnil");
        word("fcharset", 0);
        text(fonts_[i]);
        literal(';');
        raw("}");
    }
    raw("}\r\n");
    if (!colours_.empty()) {
        raw("{");
        word("colortbl");
        // The empty entry before the first ';' is entry 0, which \cf0 and \highlight0 use for the
        // default colour.
        raw(" ;");
        for (const QRgb colour : colours_) {
            word("red", qRed(colour));
            word("green", qGreen(colour));
            word("blue", qBlue(colour));
            raw(";");
        }
        raw("}\r\n");
    }
    word("viewkind", 4);
    word("uc", 1);
    // Nothing is known to be set yet: the first run writes its font and size whatever they are.
    current_ = CharFormat{};
    current_.family = QStringLiteral("\x01");
    current_.halfPoints = -1;
}

void RtfWriter::writeParagraph(const Paragraph& paragraph, const Paragraph* previous)
{
    const ParagraphFormat& format = paragraph.format;
    // When the format equals the previous paragraph's, nothing is written and a reader keeps the
    // old properties; otherwise \pard resets all of them, so only non-default values are written,
    // and left alignment writes nothing.
    if (previous == nullptr || previous->format != format) {
        word("pard");
        switch (format.alignment) {
        case Alignment::Left:
            break;
        case Alignment::Center:
            word("qc");
            break;
        case Alignment::Right:
            word("qr");
            break;
        case Alignment::Justify:
            word("qj");
            break;
        }
        const std::pair<const char*, int> lengths[] = {{"li", format.leftIndent},
                                                       {"ri", format.rightIndent},
                                                       {"fi", format.firstLineIndent},
                                                       {"sb", format.spaceBefore},
                                                       {"sa", format.spaceAfter}};
        for (const auto& [name, value] : lengths) {
            if (value != 0) {
                word(name, value);
            }
        }
        if (format.lineSpacing != 0) {
            word("sl", format.lineSpacing);
            word("slmult", format.lineSpacingMultiple ? 1 : 0);
        }
    }
    // The runs are copied so resolving them leaves the document untouched.
    std::vector<TextRun> runs = paragraph.runs;
    for (TextRun& run : runs) {
        run.format = resolved(run.format);
    }
    for (std::size_t i = 0; i < runs.size();) {
        if (runs[i].format.link.isEmpty()) {
            writeRun(runs[i]);
            ++i;
            continue;
        }
        // Consecutive runs with the same resolved link form one field: links "a", "a", "" give
        // writeLink over runs 0 and 1, then a plain run 2.
        std::size_t end = i + 1;
        while (end < runs.size() && runs[end].format.link == runs[i].format.link) {
            ++end;
        }
        writeLink(runs, i, end);
        i = end;
    }
    // The mark's format is made current before \par because that is the format a reader gives the
    // paragraph's end; a mark never carries a link.
    CharFormat mark = resolved(paragraph.mark);
    mark.link.clear();
    switchTo(mark);
    word("par");
    raw("\r\n");
}

void RtfWriter::writeLink(const std::vector<TextRun>& runs, std::size_t begin, std::size_t end)
{
    // The field's braces undo in a reader whatever formatting is set inside them, so current_ must
    // return to this afterwards or later runs would omit changes they need.
    const CharFormat outside = current_;
    raw("{");
    word("field");
    raw("{\\*");
    word("fldinst");
    raw("{");
    // Written through text() so that braces and backslashes in the link are escaped.
    text(FieldInstruction::hyperlink(runs[begin].format.link));
    raw("}}{");
    word("fldrslt");
    raw("{");
    for (std::size_t i = begin; i < end; ++i) {
        TextRun run = runs[i];
        // The link is cleared so the runs inside the field's result write only their text and
        // formatting.
        run.format.link.clear();
        writeRun(run);
    }
    raw("}}}");
    current_ = outside; // the groups end and with them the formatting set inside
}

void RtfWriter::writeRun(const TextRun& run)
{
    switchTo(run.format);
    if (run.picture) {
        writePicture(*run.picture);
    } else {
        text(run.text);
    }
}

void RtfWriter::writePicture(const EmbeddedPicture& picture)
{
    if (picture.kind == EmbeddedPicture::Kind::Opaque) {
        // Written back as it was read; the storage turns each character into its byte again.
        out_.append(CodePage::fromWindows1252Bytes(picture.bytes));
        needSpace_ = false;
        return;
    }
    // The goal size is the size shown; a reader scales the picture's pixels to it.
    constexpr int MaxTwips = 31680;
    const QSizeF shown = PictureFormat::ShownSize(picture);
    // Shown sizes in 1/96 inch become twips at 15 each, rounded and kept within 1..31680: 100
    // units give 1500, and 0 gives 1.
    const auto twips = [](qreal units) {
        return static_cast<int>(std::clamp<qreal>(std::round(units * 15.0), 1, MaxTwips));
    };
    // Without a usable pixel size, the shown size rounded to whole units stands in, at least 1 by
    // 1.
    const QSize pixels = picture.pixels.isValid() && !picture.pixels.isEmpty()
                             ? picture.pixels
                             : shown.toSize().expandedTo(QSize(1, 1));
    raw("{");
    word("pict");
    word(picture.kind == EmbeddedPicture::Kind::Jpeg ? "jpegblip" : "pngblip");
    word("picw", pixels.width());
    word("pich", pixels.height());
    word("picwgoal", twips(shown.width()));
    word("pichgoal", twips(shown.height()));
    raw("\r\n");
    // Lines of 128 hex digits, as rich-edit controls write them.
    constexpr qsizetype LineLength = 128;
    const QByteArray hex = picture.bytes.toHex();
    // Room for the hex digits, a CR LF after each full line and a little slack.
    out_.reserve(out_.size() + hex.size() + hex.size() / LineLength * 2 + 8);
    // Each line gets its CR LF, a short last one too: 100 bytes give 200 digits, written as lines
    // of 128 and 72.
    for (qsizetype at = 0; at < hex.size(); at += LineLength) {
        out_.append(QLatin1StringView(hex.constData() + at, std::min(LineLength, hex.size() - at)));
        out_.append(QLatin1StringView("\r\n"));
    }
    raw("}");
}

void RtfWriter::switchTo(const CharFormat& format)
{
    // Only differing properties are written, and current_ then takes the whole format, so the
    // caller must keep current_ equal to what a reader has in effect.
    if (format.family != current_.family) {
        word("f", fontIndex(format.family));
    }
    if (format.halfPoints != current_.halfPoints) {
        word("fs", format.halfPoints);
    }
    if (format.foreground != current_.foreground) {
        word("cf", colourIndex(format.foreground));
    }
    if (format.background != current_.background) {
        word("highlight", colourIndex(format.background));
    }
    if (format.bold != current_.bold) {
        format.bold ? word("b") : word("b", 0);
    }
    if (format.italic != current_.italic) {
        format.italic ? word("i") : word("i", 0);
    }
    if (format.underline != current_.underline) {
        format.underline ? word("ul") : word("ulnone");
    }
    if (format.strike != current_.strike) {
        format.strike ? word("strike") : word("strike", 0);
    }
    if (format.position != current_.position) {
        switch (format.position) {
        case VerticalPosition::Normal:
            word("nosupersub");
            break;
        case VerticalPosition::Superscript:
            word("super");
            break;
        case VerticalPosition::Subscript:
            word("sub");
            break;
        }
    }
    current_ = format;
}

void RtfWriter::word(const char* name)
{
    out_.append(u'\\');
    out_.append(QLatin1StringView(name));
    // Set so that a following letter or digit is not read as part of this word's name or
    // parameter.
    needSpace_ = true;
}

void RtfWriter::word(const char* name, int parameter)
{
    word(name);
    // The parameter follows the name directly and keeps needSpace_ set; a negative one starts with
    // '-'.
    out_.append(QString::number(parameter));
}

void RtfWriter::raw(const char* text)
{
    out_.append(QLatin1StringView(text));
    needSpace_ = false;
}

void RtfWriter::literal(char c)
{
    // The single space ends the preceding control word, and a reader drops it rather than showing
    // it.
    if (needSpace_) {
        out_.append(u' ');
        needSpace_ = false;
    }
    out_.append(QLatin1Char(c));
}

void RtfWriter::text(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out_.append(u'\\');
            out_.append(qc);
            needSpace_ = false;
        } else if (c == u'\t') {
            word("tab");
        } else if (c == QChar::LineSeparator) {
            word("line");
        } else if (c >= 0x20 && c < 0x7F) {
            literal(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            continue; // control characters draw nothing
        } else if (const int byte = CodePage::toWindows1252(c); byte >= 0) {
            out_.append(QLatin1StringView("\\'"));
            out_.append(QLatin1Char(hex[byte >> 4]));
            out_.append(QLatin1Char(hex[byte & 0xF]));
            needSpace_ = false;
        } else {
            // \u takes a signed 16-bit value; the '?' is what readers without Unicode show.
            out_.append(QLatin1StringView("\\u"));
            out_.append(QString::number(static_cast<int>(static_cast<qint16>(c))));
            out_.append(u'?');
            needSpace_ = false;
        }
    }
}

int RtfWriter::fontIndex(const QString& family) const
{
    // A family not in the table falls back to entry 0, the default font.
    return static_cast<int>(std::max<qsizetype>(0, fonts_.indexOf(family)));
}

int RtfWriter::colourIndex(const std::optional<QRgb>& colour) const
{
    // No colour and a colour not in the table both give 0, the default.
    if (!colour) {
        return 0;
    }
    const auto it = std::find(colours_.begin(), colours_.end(), *colour);
    return it == colours_.end() ? 0 : static_cast<int>(it - colours_.begin()) + 1;
}

} // namespace quilla::richtext
