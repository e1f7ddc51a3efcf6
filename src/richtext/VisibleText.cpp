/*
 * Filters run and name text down to the characters isKept accepts, with variants for display,
 * plain text and single-line fields.
 */
#include "richtext/VisibleText.h"

namespace quilla::richtext {

void VisibleText::append(QString& out, QStringView text)
{
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    const char16_t* p = begin;
    // Leading kept characters are copied in one append; the per-character loop starts at the first
    // dropped one.
    while (p != end && isKept(*p)) {
        ++p;
    }
    out.append(QStringView(begin, p));
    for (; p != end; ++p) {
        if (isKept(*p)) {
            out.append(QChar(*p));
        } else if (*p == 0x2029) {
            out.append(QChar(QChar::LineSeparator));
        }
    }
}

void VisibleText::appendPlain(QString& out, QStringView runText)
{
    const qsizetype start = out.size();
    out.append(runText);
    // Only the newly appended part, from start on, is rewritten in place.
    QChar* p = out.data() + start;
    QChar* const end = out.data() + out.size();
    for (; p != end; ++p) {
        if (p->unicode() == QChar::LineSeparator) {
            *p = u'\n';
        } else if (p->unicode() == QChar::Nbsp) {
            *p = u' ';
        }
    }
}

QString VisibleText::singleLine(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        // Tab and line separator pass isKept but would break the single line, so they are dropped
        // too.
        if (isKept(c.unicode()) && c != u'\t' && c != QChar::LineSeparator) {
            out.append(c);
        }
    }
    return out;
}

QString VisibleText::fontName(QStringView name)
{
    QString out = singleLine(name);
    out.remove(u';');
    return out.trimmed();
}

} // namespace quilla::richtext
