/*
 * Builds CommonMark one paragraph at a time, each with a fresh writer, so line_, lineStart_, open_
 * and wanted_ start empty. paragraph() groups runs by link, writeRuns() sets the wanted markers
 * for each run, and writeVisible() opens pending markers only just before a visible character and
 * escapes markup. closeFrom() closes markers with trailing blanks moved outside them, and
 * lineBreak() closes and reopens markers around each hard break. Paragraphs that come out blank
 * are dropped, and the rest are joined by a blank line.
 */
#include "richtext/MarkdownWriter.h"

#include <algorithm>

namespace quilla::richtext {

namespace {

// Blanks decide where markers may open and close and what is trimmed from the ends of lines.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar::Nbsp;
}

// The characters that are markup anywhere in a line.
bool isInlineMarkup(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'*':
    case u'_':
    case u'`':
    case u'[':
    case u']':
    case u'<':
    case u'>':
    case u'~':
    case u'|':
    case u'&':
        return true;
    default:
        return false;
    }
}

// The characters that start a heading, list or rule at the start of a line.
bool isLineStartMarkup(QChar c)
{
    return c == u'#' || c == u'+' || c == u'-' || c == u'=';
}

// < and > are percent-encoded and a backslash is doubled; white space or parentheses wrap the
// destination in angle brackets. Example: "a b(1)" gives "<a b(1)>", and "x<y" gives "x%3Cy".
QString linkDestination(const QString& target)
{
    QString out;
    bool needsBrackets = false;
    for (const QChar c : target) {
        if (c == u'<') {
            out += QStringLiteral("%3C");
        } else if (c == u'>') {
            out += QStringLiteral("%3E");
        } else if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else {
            needsBrackets = needsBrackets || c.isSpace() || c == u'(' || c == u')';
            out += c;
        }
    }
    return needsBrackets ? u'<' + out + u'>' : out;
}

} // namespace

QString MarkdownWriter::write(const RichDocument& document, const PictureLinker& pictures)
{
    QString out;
    for (const Paragraph& paragraph : document.paragraphs()) {
        MarkdownWriter writer(pictures);
        const QString text = writer.paragraph(paragraph);
        // A paragraph of only blanks or only undrawn pictures leaves no text and no extra blank
        // line.
        if (text.trimmed().isEmpty()) {
            continue; // blank lines already separate paragraphs
        }
        if (!out.isEmpty()) {
            out += QStringLiteral("\n\n");
        }
        out += text;
    }
    // An empty document gives an empty string, without a newline.
    if (!out.isEmpty()) {
        out += u'\n';
    }
    return out;
}

QString MarkdownWriter::paragraph(const Paragraph& paragraph)
{
    const std::vector<TextRun>& runs = paragraph.runs;
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t end = i + 1;
        // Consecutive runs with the same link form one group, written as one link. Example: "a"
        // and a bold "b", both linking to L, give [a**b**](L).
        while (end < runs.size() && runs[end].format.link == runs[i].format.link) {
            ++end;
        }
        const QString& link = runs[i].format.link;
        if (link.isEmpty()) {
            writeRuns(runs, i, end);
        } else {
            // All markers close before '[' and after the link text, so emphasis never crosses the
            // brackets; setMarkers() reopens it for the next run.
            closeAll();
            line_ += u'[';
            writeRuns(runs, i, end);
            closeAll();
            line_ += QStringLiteral("](") + linkDestination(link) + u')';
        }
        i = end;
    }
    closeAll();
    while (!line_.isEmpty() && isBlank(line_.back())) {
        line_.chop(1);
    }
    return line_;
}

void MarkdownWriter::writeRuns(const std::vector<TextRun>& runs, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i) {
        const CharFormat& format = runs[i].format;
        // Underline has no Markdown form and shares Emphasis with italic; the array is indexed by
        // Marker, so its order must match Strike, Strong, Emphasis.
        const bool wanted[MarkerCount] = {format.strike, format.bold,
                                          format.italic || format.underline};
        setMarkers(wanted);
        if (runs[i].picture) {
            writePicture(*runs[i].picture);
        } else {
            writeText(runs[i].text);
        }
    }
}

void MarkdownWriter::writePicture(const EmbeddedPicture& picture)
{
    if (picture.kind == EmbeddedPicture::Kind::Opaque) {
        return; // nothing a Markdown reader shows
    }
    const QString target = pictures_ ? pictures_(picture) : PictureDataUri(picture);
    if (!target.isEmpty()) {
        line_ += QStringLiteral("![](") + linkDestination(target) + u')';
    }
}

void MarkdownWriter::setMarkers(const bool (&wanted)[MarkerCount])
{
    // Close from the outermost marker no longer wanted: markers must nest.
    for (std::size_t i = 0; i < open_.size(); ++i) {
        // open_[0] is the outermost marker; closing it also closes every marker inside it, even
        // wanted ones, and the loop below then queues those again.
        if (!wanted[open_[i]]) {
            closeFrom(i);
            break;
        }
    }
    // A marker queued but not yet written is dropped when no longer wanted, so it never appears.
    wanted_.erase(
        std::remove_if(wanted_.begin(), wanted_.end(), [&wanted](Marker m) { return !wanted[m]; }),
        wanted_.end());
    // Markers are queued in enum order, so when several open together Strike is outermost and
    // Emphasis innermost.
    for (int m = 0; m < MarkerCount; ++m) {
        const auto marker = static_cast<Marker>(m);
        if (wanted[m] && std::find(open_.begin(), open_.end(), marker) == open_.end() &&
            std::find(wanted_.begin(), wanted_.end(), marker) == wanted_.end()) {
            wanted_.push_back(marker);
        }
    }
}

void MarkdownWriter::closeFrom(std::size_t index)
{
    // Emphasis may not end after a blank: the blanks move outside the markers.
    qsizetype blanks = 0;
    // Only blanks of the current line are moved, never across an earlier hard break. Example:
    // "**bold " closes as "**bold** ".
    while (blanks < line_.size() - lineStart_ && isBlank(line_[line_.size() - 1 - blanks])) {
        ++blanks;
    }
    const QString trailing = line_.right(blanks);
    line_.chop(blanks);
    while (open_.size() > index) {
        // Markers close innermost first, the reverse of the order they were opened in.
        line_ += QLatin1StringView(markerText(open_.back()));
        open_.pop_back();
    }
    line_ += trailing;
}

void MarkdownWriter::closeAll()
{
    // Pending markers are dropped rather than written, so markers around no visible character
    // leave no trace.
    wanted_.clear();
    if (!open_.empty()) {
        closeFrom(0);
    }
}

void MarkdownWriter::writeText(QStringView text)
{
    for (const QChar c : text) {
        if (c == QChar::LineSeparator) {
            lineBreak();
        } else {
            writeVisible(c);
        }
    }
}

void MarkdownWriter::writeVisible(QChar c)
{
    const bool atLineStart = line_.size() == lineStart_;
    if (isBlank(c)) {
        if (!atLineStart) {
            line_ += c; // leading blanks would turn the line into code
        }
        return;
    }
    // Opening markers only before a visible character means no marker is written around blanks
    // alone or ever followed by a blank.
    if (!wanted_.empty()) {
        for (const Marker marker : wanted_) {
            line_ += QLatin1StringView(markerText(marker));
            open_.push_back(marker);
        }
        wanted_.clear();
    }
    // A list number has at most nine digits.
    const QStringView lineSoFar = QStringView(line_).sliced(lineStart_);
    // Example: with "12" so far on the line, '.' is written as "\.". Markers already written on
    // the line count as non-digits here.
    const bool afterNumber =
        !lineSoFar.isEmpty() && lineSoFar.size() <= 9 &&
        std::all_of(lineSoFar.begin(), lineSoFar.end(), [](QChar d) { return d.isDigit(); });
    // '#', '+', '-' and '=' are escaped only at the start of a line: "# x" gives "\# x", while
    // "a-b" stays as it is.
    if (isInlineMarkup(c) || (atLineStart && isLineStartMarkup(c)) ||
        (afterNumber && (c == u'.' || c == u')'))) {
        line_ += u'\\'; // "1." at the start of a line would begin a list
    }
    line_ += c;
}

void MarkdownWriter::lineBreak()
{
    // Markers open or pending at the break are closed before it and queued again after, so
    // emphasis spanning a break is closed on each line.
    std::vector<Marker> reopen = open_;
    reopen.insert(reopen.end(), wanted_.begin(), wanted_.end());
    closeAll();
    while (line_.size() > lineStart_ && isBlank(line_.back())) {
        line_.chop(1);
    }
    // A break on an empty line writes nothing, so a break at the start of a paragraph or a second
    // break in a row disappears.
    if (line_.size() > lineStart_) {
        line_ += QStringLiteral("\\\n"); // a hard line break
        lineStart_ = line_.size();
    }
    wanted_ = reopen;
}

// Emphasis is a single '*'; MarkerCount is not a real marker and falls through to the same text.
const char* MarkdownWriter::markerText(Marker marker)
{
    switch (marker) {
    case Strike:
        return "~~";
    case Strong:
        return "**";
    case Emphasis:
    case MarkerCount:
        break;
    }
    return "*";
}

} // namespace quilla::richtext
