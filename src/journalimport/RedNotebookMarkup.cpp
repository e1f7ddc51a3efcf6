/*
 * Converts journal markup to Markdown line by line. ToMarkdown passes ``` verbatim blocks through
 * untouched and separates a list from the text after it. Line turns "=" headings and "-"/"+" items
 * into Markdown headings and bullet or numbered items. Inline walks the rest of each line, turning
 * pictures, links, bare addresses and paired markers into Markdown and escaping every other ASCII
 * punctuation or symbol.
 */
#include "journalimport/RedNotebookMarkup.h"

#include <QRegularExpression>
#include <QStringList>

namespace quilla::journalimport {

namespace {

// Backslash-escapes each ASCII punctuation or symbol character, so "a*b" becomes "a\*b"; letters,
// digits and non-ASCII characters are left alone.
QString Escaped(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isPunct()) {
            out += u'\\';
        } else if (c.unicode() < 128 && c.isSymbol()) {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

// An address as a Markdown link destination: the characters that would end it are
// percent-encoded (the readers of addresses decode them).
QString Destination(const QString& target)
{
    QString out;
    for (const QChar c : target) {
        if (c.isSpace() || c == u'(' || c == u')' || c == u'<' || c == u'>' || c == u'\\') {
            out += u'%' + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

bool StartsAddress(QStringView text)
{
    static const QRegularExpression re(QStringLiteral("^(https?://|ftp://|file://|mailto:|www\\.)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// Where the closing `marker` of one opened at `from` is, or -1: the marked text may not
// begin or end with a blank.
qsizetype Closing(QStringView text, qsizetype from, QStringView marker)
{
    // For "**a b**" from 0, inner is 2 and the search starts at 3, finding 5, where the preceding
    // 'b' is not blank, so 5 is returned. A closing marker after a blank is passed over and the
    // next one is tried, and the marked text is at least one character.
    const qsizetype inner = from + marker.size();
    if (inner >= text.size() || text[inner].isSpace()) {
        return -1;
    }
    for (qsizetype at = text.indexOf(marker, inner + 1); at >= 0;
         at = text.indexOf(marker, at + 1)) {
        if (!text[at - 1].isSpace()) {
            return at;
        }
    }
    return -1;
}

} // namespace

QString RedNotebookMarkup::ToMarkdown(const QString& text)
{
    static const QRegularExpression item(QStringLiteral("^\\s*[-+]\\s"));
    QStringList out;
    bool verbatim = false;
    bool inList = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        // A line holding only ``` toggles verbatim, and lines inside are copied unconverted. An
        // unclosed block is closed at the end, so the fences always pair.
        if (line.trimmed() == QStringLiteral("```")) {
            verbatim = !verbatim;
            out << QStringLiteral("```");
            continue;
        }
        const bool isItem = !verbatim && item.match(line).hasMatch();
        // A line after a list is no part of its last item, as RedNotebook shows it.
        if (inList && !isItem && !line.trimmed().isEmpty()) {
            out << QString();
        }
        inList = isItem;
        out << (verbatim ? line : Line(line));
    }
    if (verbatim) {
        out << QStringLiteral("```");
    }
    return out.join(u'\n');
}

QString RedNotebookMarkup::Line(const QString& line)
{
    // The backreference makes the "=" runs on both sides equal in length, and that length gives
    // the level; more than five falls through to plain text. "== Plans ==" becomes "## Plans".
    static const QRegularExpression heading(QStringLiteral("^\\s*(=+)\\s*(.*?)\\s*\\1\\s*$"));
    static const QRegularExpression item(QStringLiteral("^(\\s*)([-+])\\s+(.*)$"));
    if (const auto m = heading.match(line); m.hasMatch() && m.captured(1).size() <= 5) {
        return QString(m.captured(1).size(), u'#') + u' ' + Inline(m.captured(2));
    }
    if (const auto m = item.match(line); m.hasMatch()) {
        // Each two spaces of indentation become three, enough to nest under a "1. " item: "    +
        // x" becomes six spaces and "1. x". An odd space is lost to the integer division.
        const QString indent(m.captured(1).size() / 2 * 3, u' ');
        return indent + (m.captured(2) == u'-' ? QStringLiteral("- ") : QStringLiteral("1. ")) +
               Inline(m.captured(3));
    }
    return Inline(line.trimmed());
}

QString RedNotebookMarkup::Inline(QStringView text)
{
    static const QRegularExpression picture(
        QStringLiteral("^\\[(?:([^\\[\\]\"]*?)\\s+)?\"\"(.+?)\"\"(\\.\\w+)(?:\\?\\d+)?\\]"));
    static const QRegularExpression link(QStringLiteral("^\\[([^\\[\\]]*?)\\s+(\\S+)\\]"));
    static const QRegularExpression address(QStringLiteral("^\\S+"));
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(u'[')) {
            if (const auto m = picture.match(rest.toString()); m.hasMatch()) {
                const QString target = m.captured(2) + m.captured(3);
                static const QRegularExpression image(QStringLiteral("\\.(png|jpe?g|gif|bmp)$"),
                                                      QRegularExpression::CaseInsensitiveOption);
                if (image.match(target).hasMatch()) {
                    out += QStringLiteral("![](") + Destination(target) + u')';
                } else { // a link to a file
                    const QString label = m.captured(1).isEmpty() ? target : m.captured(1);
                    out +=
                        u'[' + Escaped(label) + QStringLiteral("](") + Destination(target) + u')';
                }
                i += m.capturedLength(0);
                continue;
            }
            // The last word must start like an address, so "[see note]" stays text. The label is
            // converted recursively, so markers inside it still apply.
            if (const auto m = link.match(rest.toString());
                m.hasMatch() && StartsAddress(m.captured(2))) {
                QString target = m.captured(2);
                if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
                    target.prepend(QStringLiteral("http://"));
                }
                out += u'[' + Inline(m.captured(1)) + QStringLiteral("](") + Destination(target) +
                       u')';
                i += m.capturedLength(0);
                continue;
            }
        }
        if (StartsAddress(rest) && (i == 0 || !text[i - 1].isLetterOrNumber())) {
            QString target = address.match(rest.toString()).captured(0);
            while (!target.isEmpty() && QStringLiteral(".,;:!?)").contains(target.back())) {
                target.chop(1);
            }
            const QString shown = target;
            if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
                target.prepend(QStringLiteral("http://"));
            }
            out += u'[' + Escaped(shown) + QStringLiteral("](") + Destination(target) + u')';
            i += shown.size();
            continue;
        }
        bool marked = false;
        // The first marker the text starts with decides. Without a closing marker the loop stops,
        // and the character is escaped as plain text.
        for (const auto& [marker, open, close] :
             {std::tuple{QStringLiteral("**"), QStringLiteral("**"), QStringLiteral("**")},
              std::tuple{QStringLiteral("//"), QStringLiteral("*"), QStringLiteral("*")},
              std::tuple{QStringLiteral("__"), QStringLiteral("<u>"), QStringLiteral("</u>")},
              std::tuple{QStringLiteral("--"), QStringLiteral("~~"), QStringLiteral("~~")},
              std::tuple{QStringLiteral("``"), QStringLiteral("`"), QStringLiteral("`")}}) {
            if (!rest.startsWith(marker)) {
                continue;
            }
            const qsizetype end = Closing(text, i, marker);
            if (end < 0) {
                break;
            }
            const QStringView inner = text.sliced(i + 2, end - i - 2);
            out +=
                open + (marker == QStringLiteral("``") ? inner.toString() : Inline(inner)) + close;
            i = end + 2;
            marked = true;
            break;
        }
        if (marked) {
            continue;
        }
        out += Escaped(text.sliced(i, 1));
        ++i;
    }
    return out;
}

} // namespace quilla::journalimport
