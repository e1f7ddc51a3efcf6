#include "vcard/VCardLines.h"

#include "storage/Cp1252.h"

#include <QStringDecoder>

namespace {

// The name part of a line (before its first colon) asks for quoted-printable: its value may
// go on after soft line breaks. Looked at once per logical line.
bool NamesQuotedPrintable(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray head = colon < 0 ? line : line.left(colon);
    return head.toUpper().contains("QUOTED-PRINTABLE");
}

QByteArray FromUtf16(const QByteArray& file)
{
    const bool little = static_cast<unsigned char>(file.at(0)) == 0xFF;
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    return QString(decoder(file.mid(2))).toUtf8();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::vector<VCardLines::Line> VCardLines::Unfold(const QByteArray& input)
{
    QByteArray file = input;
    if (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF")) {
        file = FromUtf16(file);
    } else if (file.startsWith("\xEF\xBB\xBF")) {
        file.remove(0, 3);
    }
    std::vector<Line> lines;
    // Of the current logical line: whether its name part is complete (a colon was seen) and
    // whether it names quoted-printable. Each is found once per logical line, never by
    // looking at the whole line again, so a value of many thousand lines costs no more than
    // its bytes.
    bool headDone = false;
    bool quotedPrintable = false;
    int number = 0;
    qsizetype start = 0;
    const qsizetype size = file.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && file.at(end) != '\r' && file.at(end) != '\n') {
            ++end;
        }
        const QByteArrayView raw(file.constData() + start, end - start);
        ++number;
        start = end + (end + 1 < size && file.at(end) == '\r' && file.at(end + 1) == '\n' ? 2 : 1);

        if (!lines.empty() && !raw.isEmpty() && (raw.at(0) == ' ' || raw.at(0) == '\t')) {
            lines.back().text.append(raw.sliced(1));
            if (!headDone && raw.contains(':')) {
                headDone = true;
                quotedPrintable = NamesQuotedPrintable(lines.back().text);
            }
            continue;
        }
        if (!lines.empty() && quotedPrintable && lines.back().text.endsWith('=')) {
            lines.back().text.chop(1);
            lines.back().text.append(raw);
            continue;
        }
        lines.push_back({QByteArray(raw.data(), raw.size()), number});
        headDone = raw.contains(':');
        quotedPrintable = headDone && NamesQuotedPrintable(lines.back().text);
    }
    return lines;
}

QByteArray VCardLines::DecodeQuotedPrintable(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c != '=') {
            out += c;
            continue;
        }
        if (i + 1 == value.size()) {
            break; // a soft line break at the very end
        }
        const int high = i + 2 < value.size() ? HexDigit(value.at(i + 1)) : -1;
        const int low = i + 2 < value.size() ? HexDigit(value.at(i + 2)) : -1;
        if (high < 0 || low < 0) {
            out += c;
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

QString VCardLines::Decode(const QByteArray& bytes, const QString& charset)
{
    const QString set = charset.trimmed().toUpper();
    const bool utf8 =
        set.isEmpty() || set == QLatin1String("UTF-8") || set == QLatin1String("UTF8");
    if (utf8 || set == QLatin1String("US-ASCII") || set == QLatin1String("ASCII")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(bytes);
        if (!decoder.hasError()) {
            return text;
        }
    } else if (set.startsWith(QLatin1String("UTF-16"))) {
        QStringDecoder decoder(set.endsWith(QLatin1String("LE")) ? QStringDecoder::Utf16LE
                                                                 : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder(bytes);
    }
    return QString::fromStdString(
        quilla::storage::Utf8FromCp1252(std::string_view(bytes.constData(), bytes.size())));
}
