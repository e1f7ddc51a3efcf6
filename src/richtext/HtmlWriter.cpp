/*
 * Turns a RichDocument into HTML one paragraph at a time. write() first resolves the sources of a
 * paragraph's pictures into sources_, skips paragraphs that would show nothing, then
 * writeParagraph() writes the runs and takes those sources in the same order. setTags() keeps the
 * inline tags still open in open_, so runs that share formatting share tags, and only the tags
 * that differ are closed and opened.
 */
#include "richtext/HtmlWriter.h"

#include "richtext/PictureFormat.h"

#include <algorithm>
#include <cmath>

namespace quilla::richtext {

namespace {

// Tags are listed in one fixed order, link outermost, then s, strong, em, u and sup or sub;
// setTags() relies on this to keep the tags that two runs have in common.
QStringList tagsFor(const CharFormat& format)
{
    QStringList tags;
    if (!format.link.isEmpty()) {
        tags << QStringLiteral("<a href=\"") + HtmlWriter::escaped(format.link) +
                    QStringLiteral("\">");
    }
    if (format.strike) {
        tags << QStringLiteral("<s>");
    }
    if (format.bold) {
        tags << QStringLiteral("<strong>");
    }
    if (format.italic) {
        tags << QStringLiteral("<em>");
    }
    if (format.underline) {
        tags << QStringLiteral("<u>");
    }
    if (format.position == VerticalPosition::Superscript) {
        tags << QStringLiteral("<sup>");
    } else if (format.position == VerticalPosition::Subscript) {
        tags << QStringLiteral("<sub>");
    }
    return tags;
}

// The element name runs from after '<' to the first space or '>': "<a href=\"x\">" gives "</a>".
QString closingTag(const QString& opening)
{
    qsizetype nameEnd = 1;
    while (nameEnd < opening.size() && opening[nameEnd] != u' ' && opening[nameEnd] != u'>') {
        ++nameEnd;
    }
    return QStringLiteral("</") + opening.mid(1, nameEnd - 1) + u'>';
}

const char* alignmentStyle(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center:
        return " style=\"text-align:center\"";
    case Alignment::Right:
        return " style=\"text-align:right\"";
    case Alignment::Justify:
        return " style=\"text-align:justify\"";
    case Alignment::Left:
        break;
    }
    return "";
}

// True when any run holds a character that is not white space; a paragraph of only blanks and no
// shown pictures is not written.
bool hasVisibleText(const Paragraph& paragraph)
{
    for (const TextRun& run : paragraph.runs) {
        for (const QChar c : run.text) {
            if (!c.isSpace()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

QString HtmlWriter::write(const RichDocument& document, const PictureLinker& pictures)
{
    HtmlWriter writer(pictures);
    for (const Paragraph& paragraph : document.paragraphs()) {
        // Each picture is linked once: a linker may write a file for it.
        writer.sources_.clear();
        bool withPictures = false;
        for (const TextRun& run : paragraph.runs) {
            if (run.picture) {
                writer.sources_.push_back(writer.source(*run.picture));
                // An empty source (an opaque picture, or one the linker gave no source) does not
                // count, so a paragraph holding only such pictures is dropped unless it has text.
                withPictures = withPictures || !writer.sources_.back().isEmpty();
            }
        }
        if (withPictures || hasVisibleText(paragraph)) {
            writer.writeParagraph(paragraph);
        }
    }
    return writer.out_;
}

QString HtmlWriter::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void HtmlWriter::writeParagraph(const Paragraph& paragraph)
{
    out_ +=
        QStringLiteral("<p") + QLatin1StringView(alignmentStyle(paragraph.format.alignment)) + u'>';
    std::size_t picture = 0;
    for (const TextRun& run : paragraph.runs) {
        setTags(tagsFor(run.format));
        if (run.picture) {
            const QString& src = sources_[picture++];
            if (!src.isEmpty()) {
                // The shown size is in 1/96 inch, the unit of CSS pixels, rounded to whole
                // numbers: 100.6 by 50.4 gives width="101" height="50".
                const QSizeF shown = PictureFormat::ShownSize(*run.picture);
                out_ += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"\">")
                            .arg(escaped(src))
                            .arg(std::lround(shown.width()))
                            .arg(std::lround(shown.height()));
            }
            continue;
        }
        // Line separators within a run become <br>: "a", U+2028, "b" is written as a<br> followed
        // by a newline and b.
        const QStringList lines = run.text.split(QChar::LineSeparator);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                out_ += QStringLiteral("<br>\n");
            }
            out_ += escaped(lines[i]);
        }
    }
    // All open tags close before </p>, so no tag spans two paragraphs.
    setTags({});
    out_ += QStringLiteral("</p>\n");
}

QString HtmlWriter::source(const EmbeddedPicture& picture) const
{
    if (picture.kind == EmbeddedPicture::Kind::Opaque) {
        return {}; // nothing a browser shows
    }
    // An empty source makes writeParagraph() leave the picture out.
    return pictures_ ? pictures_(picture) : PictureDataUri(picture);
}

// Keeps the longest common prefix of open and wanted tags, closes the rest innermost first and
// opens the remainder. Example: open <strong><em>, wanted <strong><u> writes </em><u>.
void HtmlWriter::setTags(const QStringList& wanted)
{
    qsizetype common = 0;
    while (common < open_.size() && common < wanted.size() && open_[common] == wanted[common]) {
        ++common;
    }
    while (open_.size() > common) {
        out_ += closingTag(open_.back());
        open_.removeLast();
    }
    for (qsizetype i = common; i < wanted.size(); ++i) {
        out_ += wanted[i];
        open_.append(wanted[i]);
    }
}

} // namespace quilla::richtext
