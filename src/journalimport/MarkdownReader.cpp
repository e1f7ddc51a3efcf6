/*
 * Converts Markdown text to a RichDocument through QTextDocument. KeepLineBreaks first makes
 * single newlines into hard breaks, and then Qt's GitHub dialect parses the text. Each Qt block
 * becomes a paragraph with heading size, list or quote indent and a marker prefix, and each
 * fragment becomes a run or a picture from the PictureLoader. Pictures that fail to load are
 * listed and shown as their address.
 */
#include "journalimport/MarkdownReader.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace quilla::journalimport {

namespace {

using richtext::CharFormat;
using richtext::ParagraphFormat;

// 1440 twips make an inch, so each level indents a quarter inch.
constexpr int kIndentStep = 360; // twips per list or quote level
// Sizes for heading levels 1 to 6; level 1 is 36 half-points, 18 points.
constexpr int kHeadingHalfPoints[] = {36, 32, 28, 26, 24, 24};

bool IsFenceLine(const QString& line, QChar& fence)
{
    const QString t = line.trimmed();
    if (t.startsWith(QStringLiteral("```")) || t.startsWith(QStringLiteral("~~~"))) {
        // The fence character is returned so a block opened with ``` closes only on another ```
        // line.
        fence = t.front();
        return true;
    }
    return false;
}

QString NumberedMarker(const QTextList& list, const QTextBlock& block)
{
    // itemNumber starts at 0. Letters wrap every 26 items, so item 27 is "a.".
    const int number = 1 + list.itemNumber(block);
    switch (list.format().style()) {
    case QTextListFormat::ListDecimal:
        return QString::number(number) + QStringLiteral(". ");
    case QTextListFormat::ListLowerAlpha:
        return QString(QChar(u'a' + (number - 1) % 26)) + QStringLiteral(". ");
    case QTextListFormat::ListUpperAlpha:
        return QString(QChar(u'A' + (number - 1) % 26)) + QStringLiteral(". ");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6 ");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA ");
    default:
        return QStringLiteral("\u2022 ");
    }
}

CharFormat FromQt(const QTextCharFormat& qt)
{
    CharFormat format;
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.strike = qt.fontStrikeOut();
    if (qt.fontFixedPitch()) {
        format.family = QStringLiteral("Courier New");
    }
    if (qt.isAnchor() && !qt.anchorHref().isEmpty()) {
        format.link = qt.anchorHref();
    }
    return format;
}

} // namespace

QString MarkdownReader::KeepLineBreaks(const QString& markdown)
{
    QStringList lines = markdown.split(u'\n');
    QChar fence;
    bool inFence = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString& line = lines[i];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        QChar seen;
        // A fence line of the other kind inside an open fence is treated as code.
        if (IsFenceLine(line, seen) && (!inFence || seen == fence)) {
            inFence = !inFence;
            fence = seen;
            continue;
        }
        const bool nextHasText = i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty();
        // Indented lines may be code, where two blanks would be text.
        const bool indentedCode = line.startsWith(u'\t') || line.startsWith(QStringLiteral("    "));
        // Lines inside fences, indented lines, blank lines, lines before a blank line or the end,
        // and lines already ending in a backslash break are left alone.
        if (inFence || indentedCode || line.trimmed().isEmpty() || !nextHasText ||
            line.endsWith(u'\\')) {
            continue;
        }
        // A line of only "=" or "-" below a line makes a heading; the break would spoil it.
        static const QRegularExpression underline(QStringLiteral("^\\s{0,3}(=+|-+)\\s*$"));
        if (underline.match(lines[i + 1]).hasMatch()) {
            continue;
        }
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
        // Two trailing spaces make a Markdown hard break, so "a\nb" becomes "a  \nb" and keeps its
        // line break.
        line += QStringLiteral("  ");
    }
    return lines.join(u'\n');
}

MarkdownReader::Result MarkdownReader::Read(const QString& markdown, const PictureLoader& pictures)
{
    Result result;
    QTextDocument qt;
    // Qt's reader drops an image without a description ("![](x)", as Day One and our own
    // export write them); any description keeps it, and none is shown.
    QString text = KeepLineBreaks(markdown);
    text.replace(QStringLiteral("![]("), QStringLiteral("![picture]("));
    qt.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);

    richtext::RichDocument& doc = result.document;
    bool first = true;
    ParagraphFormat lastParagraph;
    CharFormat lastMark;
    for (QTextBlock block = qt.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat blockFormat = block.blockFormat();
        ParagraphFormat paragraph;
        CharFormat mark;
        const int heading = blockFormat.headingLevel();
        if (heading > 0) {
            mark.bold = true;
            // Levels above 6 take the level 6 size.
            mark.halfPoints = kHeadingHalfPoints[std::min(heading, 6) - 1];
        }
        QString prefix;
        if (QTextList* list = block.textList()) {
            const int level = std::max(1, list->format().indent());
            // A hanging indent puts the first line with its marker one step left of the text. At
            // level 2 the text sits at 720 twips and the marker at 360.
            paragraph.leftIndent = kIndentStep * level;
            paragraph.firstLineIndent = -kIndentStep;
            prefix = NumberedMarker(*list, block);
        } else if (blockFormat.leftMargin() > 0 || blockFormat.indent() > 0) {
            paragraph.leftIndent = kIndentStep * std::max(1, blockFormat.indent());
        }
        switch (blockFormat.marker()) {
        case QTextBlockFormat::MarkerType::Unchecked:
            // Task markers follow any list marker.
            prefix += QStringLiteral("\u2610 ");
            break;
        case QTextBlockFormat::MarkerType::Checked:
            prefix += QStringLiteral("\u2611 ");
            break;
        case QTextBlockFormat::MarkerType::NoMarker:
            break;
        }
        if (!first) {
            // The previous paragraph is closed here with its own format and mark, so each
            // paragraph ends with its own settings. The last one is set after the loop.
            doc.endParagraph(lastParagraph, lastMark);
        }
        first = false;
        if (!prefix.isEmpty()) {
            doc.appendText(prefix, mark);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat qtFormat = fragment.charFormat();
            CharFormat format = FromQt(qtFormat);
            if (heading > 0) {
                format.bold = true;
                format.halfPoints = mark.halfPoints;
            }
            if (qtFormat.isImageFormat()) {
                const QString address = qtFormat.toImageFormat().name();
                if (auto picture = pictures.Load(address)) {
                    doc.appendPicture(*picture, format);
                } else {
                    result.missingPictures << address;
                    // Where the picture stood, the reader still learns which it was.
                    doc.appendText(QStringLiteral("[") + address + QStringLiteral("]"), format);
                }
                continue;
            }
            QString text = fragment.text();
            // A paragraph separator inside a fragment becomes a line break, so it cannot split the
            // paragraph. Object replacement characters are dropped.
            text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            text.replace(QChar::ObjectReplacementCharacter, QString());
            doc.appendText(text, format);
        }
        lastParagraph = paragraph;
        lastMark = mark;
    }
    doc.setLastParagraphFormat(lastParagraph, lastMark);
    return result;
}

} // namespace quilla::journalimport
