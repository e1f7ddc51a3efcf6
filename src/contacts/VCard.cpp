/*
 * Converts between contact records and vCard text. Writing escapes each field, emits one version
 * 4.0 card per contact, and folds every line at 75 octets without splitting a UTF-8 sequence.
 * Reading first decodes the bytes as UTF-8, or as CP1252 when that fails. It then unfolds
 * continuation lines and quoted-printable soft breaks and parses each logical line into a
 * Property. Properties found between BEGIN:VCARD and END:VCARD are fed to a Card, which lays them
 * out as ContactFields. Phones, e-mails and sites that have no free field, or are too long for it,
 * go to the miscellaneous text.
 */
#include "contacts/VCard.h"

#include "storage/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace {

// Longest line in octets, CRLF not counted; continuation lines get one octet less because of their
// leading space.
constexpr int kFoldOctets = 75;

// ---- Writing ---------------------------------------------------------------------------------

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Backslash, comma and semicolon get a backslash before them. Any line break (CR, LF or CRLF)
    // becomes the two characters \n, so "a\r\nb" becomes "a\nb" with one escape, not two.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char(',')) {
            out += QLatin1String("\\,");
        } else if (c == QLatin1Char(';')) {
            out += QLatin1String("\\;");
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            // The LF of a CRLF is skipped so the pair counts as a single break.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// ---- Reading ---------------------------------------------------------------------------------

struct Property
{
    // Parameter names are matched exactly by Param, which is why they are stored in upper case.
    QString name;                                  // upper case, group removed
    QList<std::pair<QString, QStringList>> params; // names upper case
    QString value;

    // Parameters may repeat (TYPE=home;TYPE=voice), so the lists of every parameter named key are
    // joined in order; the result is empty when none exists.
    QStringList Param(const QString& key) const
    {
        QStringList values;
        for (const auto& [name, list] : params) {
            if (name == key) {
                values += list;
            }
        }
        return values;
    }
    bool HasType(const char* type) const
    {
        return Param(QStringLiteral("TYPE")).contains(QLatin1String(type), Qt::CaseInsensitive);
    }
    // 1 is the most preferred; a value without preference comes last.
    int Preference() const
    {
        bool ok = false;
        const QStringList pref = Param(QStringLiteral("PREF"));
        const int n = pref.isEmpty() ? 0 : pref.first().toInt(&ok);
        if (ok && n > 0) {
            return n;
        }
        return HasType("pref") ? 1 : 101;
    }
};

// Splits at separators outside double quotes.
QStringList SplitOutsideQuotes(const QString& text, QChar separator)
{
    // Quotes are kept in the parts for Unquote to remove later. The text after the last separator
    // always becomes the last part, so empty text yields one empty part.
    QStringList parts;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            current += c;
        } else if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

QString Unquote(QString text)
{
    text = text.trimmed();
    // The size check keeps a lone quote character as it is.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end is kept literally. \n or \N becomes a newline, and any other
        // escaped character stands for itself: "\;" gives ";" and "\\" gives "\".
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n'))
                                                                      : next;
    }
    return out;
}

// Splits at separators that are not escaped; the parts stay escaped.
QStringList SplitUnescaped(const QString& value, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An escape pair is copied whole, so "a\;b;c" splits into "a\;b" and "c" and the escape
        // survives for Unescape.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == separator) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// The components of a structured value (N, ADR, ORG), still escaped.
QStringList Components(const QString& value)
{
    return SplitUnescaped(value, QLatin1Char(';'));
}

// Component i; a component may itself be a list ("Mr.,Dr."), shown joined by the separator.
QString Component(const QStringList& parts, int i, const QString& separator = QStringLiteral(" "))
{
    // A component the card left out reads as empty.
    if (i >= parts.size()) {
        return QString();
    }
    QStringList values;
    for (const QString& v : SplitUnescaped(parts.at(i), QLatin1Char(','))) {
        // Empty list entries are skipped: "Mr.,,Dr." gives "Mr. Dr.".
        if (!Unescape(v).trimmed().isEmpty()) {
            values << Unescape(v).trimmed();
        }
    }
    return values.join(separator);
}

QString JoinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.trimmed().isEmpty()) {
            kept << p.trimmed();
        }
    }
    return kept.join(separator);
}

QString DecodeText(const QByteArray& bytes)
{
    // Stateless, so hasError reflects only this buffer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Not UTF-8: older phones write their own 8-bit code page.
        text = QString::fromStdString(
            quilla::storage::Utf8FromCp1252(std::string_view(bytes.constData(), bytes.size())));
    }
    // The byte order mark is removed whichever decoding was used.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

QString DecodeQuotedPrintable(const QString& value, const QStringList& charset)
{
    const QByteArray in = value.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '=') {
            out += in.at(i);
        } else if (i + 2 < in.size() && in.at(i + 1) != '\r' && in.at(i + 1) != '\n') {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(byte);
                i += 2;
            } else {
                out += in.at(i);
            }
        }
    }
    // A named charset that does not start with UTF (ISO-8859-1, WINDOWS-1252) is read as CP1252. A
    // UTF charset, or none at all, goes through DecodeText, which still falls back to CP1252 when
    // the bytes are not UTF-8.
    if (!charset.isEmpty() &&
        !charset.first().startsWith(QLatin1String("UTF"), Qt::CaseInsensitive)) {
        return QString::fromStdString(
            quilla::storage::Utf8FromCp1252(std::string_view(out.constData(), out.size())));
    }
    return DecodeText(out);
}

// The logical lines: folded lines joined, and quoted-printable soft line breaks too.
QStringList Unfold(const QString& text)
{
    // CRLF is listed first so that it splits as one break rather than two.
    static const QRegularExpression newline(QStringLiteral("\r\n|\n|\r"));
    const QStringList raw = text.split(newline);
    QStringList lines;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString& line = raw.at(i);
        // A line starting with a space or tab continues the previous one, minus that first
        // character. Such a line at the very start of the file opens a line of its own.
        if (!lines.isEmpty() &&
            (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            lines.last() += line.mid(1);
            continue;
        }
        lines << line;
        // While a logical line ends in "=" and its part before the first colon mentions
        // QUOTED-PRINTABLE, the "=" is a soft break. It is removed and the next raw line is
        // appended unchanged. "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed by "cd" gives
        // "…:abcd".
        while (lines.last().endsWith(QLatin1Char('=')) && i + 1 < raw.size() &&
               lines.last()
                   .section(QLatin1Char(':'), 0, 0)
                   .contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive)) {
            lines.last().chop(1);
            lines.last() += raw.at(++i);
        }
    }
    return lines;
}

std::optional<Property> ParseLine(const QString& line)
{
    // The first colon outside double quotes ends the name and parameters, so a quoted parameter
    // value may contain colons.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (line.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    // A line with no such colon, an empty line, or one starting with a colon is not a property and
    // is skipped by Read.
    if (colon <= 0) {
        return std::nullopt;
    }
    Property p;
    const QStringList head = SplitOutsideQuotes(line.left(colon), QLatin1Char(';'));
    // A group prefix is dropped: "item1.TEL" becomes "TEL".
    p.name = head.first().trimmed().section(QLatin1Char('.'), -1).toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString& part = head.at(i);
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // vCard 2.1: "TEL;HOME;VOICE:", or an encoding named alone.
            const QString bare = part.trimmed();
            const bool isEncoding =
                bare.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0;
            p.params.append(
                {isEncoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), {bare}});
            continue;
        }
        QStringList values;
        // TYPE=work,voice and TYPE="work,voice" both name two types.
        for (const QString& v : SplitOutsideQuotes(part.mid(eq + 1), QLatin1Char(','))) {
            // After the quote-aware split, "work,voice" in quotes is still one part; Unquote
            // removes the quotes and the split then yields two values.
            values << Unquote(v).split(QLatin1Char(','));
        }
        p.params.append({part.left(eq).trimmed().toUpper(), values});
    }
    p.value = line.mid(colon + 1);
    // Only quoted-printable is decoded here; a value under any other encoding stays as written.
    const QStringList encoding = p.Param(QStringLiteral("ENCODING"));
    if (!encoding.isEmpty() &&
        encoding.first().compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0) {
        p.value = DecodeQuotedPrintable(p.value, p.Param(QStringLiteral("CHARSET")));
    }
    return p;
}

// What one card says, before it is laid out as the ten fields.
struct Card
{
    // FN and N keep the last value seen. ORG, ADR and LABEL keep the first non-empty one, and NOTE
    // gathers every note.
    QString fn;
    QStringList n;
    QString org;
    QString adr;
    QString label;
    // Phones, e-mails and sites are kept whole, parameters included, because their types and
    // preferences are weighed only in Fields.
    std::vector<Property> tels;
    std::vector<Property> emails;
    std::vector<Property> urls;
    QString note;

    void Take(const Property& p)
    {
        const QString& name = p.name;
        if (name == QLatin1String("FN")) {
            fn = Unescape(p.value).trimmed();
        } else if (name == QLatin1String("N")) {
            n = Components(p.value);
        } else if (name == QLatin1String("ORG") && org.isEmpty()) {
            QStringList units;
            for (const QString& unit : Components(p.value)) {
                units << Unescape(unit);
            }
            org = JoinNonEmpty(units, QStringLiteral(", "));
        } else if (name == QLatin1String("ADR") && adr.isEmpty()) {
            adr = Address(Components(p.value));
            // An ADR whose components are all empty falls back to its LABEL parameter.
            const QStringList labels = p.Param(QStringLiteral("LABEL"));
            if (adr.isEmpty() && !labels.isEmpty()) {
                adr = Unescape(labels.join(QLatin1Char(',')));
            }
        } else if (name == QLatin1String("LABEL") && label.isEmpty()) {
            label = Unescape(p.value).trimmed();
        } else if (name == QLatin1String("TEL")) {
            tels.push_back(p);
        } else if (name == QLatin1String("EMAIL")) {
            emails.push_back(p);
        } else if (name == QLatin1String("URL")) {
            urls.push_back(p);
        } else if (name == QLatin1String("NOTE")) {
            note = JoinNonEmpty({note, Unescape(p.value)}, QStringLiteral("\n"));
        }
    }

    // Post office box, extended address, street; locality, region, code; country.
    static QString Address(const QStringList& parts)
    {
        // ";;12 Mill Lane;York;;YO1 7HH;UK" gives "12 Mill Lane\nYork YO1 7HH\nUK". Lines that
        // come out empty are left out.
        const QString kComma = QStringLiteral(", ");
        return JoinNonEmpty(
            {JoinNonEmpty({Component(parts, 0, kComma), Component(parts, 1, kComma),
                           Component(parts, 2, kComma)},
                          kComma),
             JoinNonEmpty({Component(parts, 3), Component(parts, 4), Component(parts, 5)},
                          QStringLiteral(" ")),
             Component(parts, 6)},
            QStringLiteral("\n"));
    }

    // A phone number, e-mail address or web site cut short is no use: one that does not fit
    // its field goes whole into the miscellaneous text instead.
    static bool Fits(int field, const QString& value)
    {
        // Counts the UTF-16 code units of the QString against the field's limit.
        return value.size() <= ContactFields::Limit(field);
    }

    static QString Value(const Property& p)
    {
        QString value = Unescape(p.value).trimmed();
        // A vCard 4.0 URI value such as "tel:+44 20 7946 0958" loses its scheme.
        if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            value = value.mid(4);
        }
        return value;
    }

    ContactFields Fields() const
    {
        // Name order: prefixes, given, additional, family, suffixes, so "N:Berg;Anna;;Dr.;" gives
        // "Dr. Anna Berg".
        ContactFields c;
        QStringList extras;
        c[ContactFields::kName] = fn;
        if (c[ContactFields::kName].isEmpty()) {
            // Family; given; additional; prefixes; suffixes.
            c[ContactFields::kName] =
                JoinNonEmpty({Component(n, 3), Component(n, 1), Component(n, 2), Component(n, 0),
                              Component(n, 4)},
                             QStringLiteral(" "));
        }
        // With neither FN nor N, the organisation names the contact.
        if (c[ContactFields::kName].isEmpty()) {
            c[ContactFields::kName] = org;
        }
        c[ContactFields::kCompany] = org;
        c[ContactFields::kAddress] = adr.isEmpty() ? label : adr;

        // A stable sort keeps file order among equal preferences, so the most preferred number of
        // each type claims its field first.
        std::vector<Property> phones = tels;
        std::stable_sort(phones.begin(), phones.end(), [](const Property& a, const Property& b) {
            return a.Preference() < b.Preference();
        });
        std::vector<QString> untyped;
        for (const Property& tel : phones) {
            const QString number = Value(tel);
            if (number.isEmpty()) {
                continue;
            }
            int slot = -1;
            // Fax is tested first and cell before work: "TYPE=work,fax" lands in fax, and
            // "TYPE=work,cell" in mobile.
            if (tel.HasType("fax")) {
                slot = ContactFields::kFax;
            } else if (tel.HasType("cell") || tel.HasType("mobile") || tel.HasType("iphone")) {
                slot = ContactFields::kPhoneMobile;
            } else if (tel.HasType("work")) {
                slot = ContactFields::kPhoneWork;
            } else if (tel.HasType("home")) {
                slot = ContactFields::kPhoneHome;
            }
            // Numbers without a known type wait until every typed number is placed. They only fill
            // fields that typed numbers left empty.
            if (slot < 0) {
                untyped.push_back(number);
            } else if (c[slot].isEmpty() && Fits(slot, number)) {
                c[slot] = number;
            } else {
                // A second number of a type, or one too long for its field, goes to the
                // miscellaneous text as "Label: number".
                extras << ContactFields::Label(slot) + QStringLiteral(": ") + number;
            }
        }
        for (const QString& number : untyped) {
            // Home is tried first, then mobile, then work. An untyped number never goes to fax.
            const int free[] = {ContactFields::kPhoneHome, ContactFields::kPhoneMobile,
                                ContactFields::kPhoneWork};
            const auto slot = std::find_if(std::begin(free), std::end(free), [&](int f) {
                return c[f].isEmpty() && Fits(f, number);
            });
            if (slot != std::end(free)) {
                c[*slot] = number;
            } else {
                extras << QStringLiteral("Phone: ") + number;
            }
        }
        // The list is taken by value so that sorting it leaves the card untouched. The first
        // preferred value that fits takes the field, and the rest go to extras.
        const auto takePreferred = [&extras](std::vector<Property> list, int field) {
            std::stable_sort(list.begin(), list.end(), [](const Property& a, const Property& b) {
                return a.Preference() < b.Preference();
            });
            QString first;
            for (const Property& p : list) {
                const QString value = Value(p);
                if (value.isEmpty()) {
                    continue;
                }
                if (first.isEmpty() && Fits(field, value)) {
                    first = value;
                } else {
                    extras << ContactFields::Label(field) + QStringLiteral(": ") + value;
                }
            }
            return first;
        };
        c[ContactFields::kEmail] = takePreferred(emails, ContactFields::kEmail);
        c[ContactFields::kWebSite] = takePreferred(urls, ContactFields::kWebSite);
        // The note comes first, then each extra on its own line.
        c[ContactFields::kMiscellaneous] =
            JoinNonEmpty(QStringList{note} + extras, QStringLiteral("\n"));
        return c;
    }
};

} // namespace

QByteArray VCard::Fold(const QByteArray& line)
{
    QByteArray out;
    qsizetype start = 0;
    int room = kFoldOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Continuation bytes of UTF-8 are 10xxxxxx: never cut before one.
        while (cut > start && (static_cast<unsigned char>(line.at(cut)) & 0xC0) == 0x80) {
            --cut;
        }
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = kFoldOctets - 1;
    }
    out += line.mid(start);
    return out;
}

QByteArray VCard::Write(const std::vector<ContactFields>& contacts)
{
    QByteArray file;
    // Each line is encoded as UTF-8, folded, and ended with CRLF.
    const auto line = [&file](const QString& text) { file += Fold(text.toUtf8()) + "\r\n"; };
    for (const ContactFields& c : contacts) {
        line(QStringLiteral("BEGIN:VCARD"));
        line(QStringLiteral("VERSION:4.0"));
        // FN is written even when the name is empty; every other field is written only when it has
        // a value.
        line(QStringLiteral("FN:") + Escape(c[ContactFields::kName]));
        const auto optional = [&line, &c](int field, const QString& head) {
            if (!c[field].isEmpty()) {
                line(head + Escape(c[field]));
            }
        };
        optional(ContactFields::kCompany, QStringLiteral("ORG:"));
        if (!c[ContactFields::kAddress].isEmpty()) {
            // The address is one free text: it goes whole into the street component.
            line(QStringLiteral("ADR:;;") + Escape(c[ContactFields::kAddress]) +
                 QStringLiteral(";;;;"));
        }
        // These TYPE values match the HasType checks in Fields, so a file written here reads back
        // into the same phone fields.
        optional(ContactFields::kPhoneHome, QStringLiteral("TEL;TYPE=home,voice:"));
        optional(ContactFields::kPhoneWork, QStringLiteral("TEL;TYPE=work,voice:"));
        optional(ContactFields::kPhoneMobile, QStringLiteral("TEL;TYPE=cell:"));
        optional(ContactFields::kFax, QStringLiteral("TEL;TYPE=fax:"));
        optional(ContactFields::kEmail, QStringLiteral("EMAIL:"));
        optional(ContactFields::kWebSite, QStringLiteral("URL:"));
        optional(ContactFields::kMiscellaneous, QStringLiteral("NOTE:"));
        line(QStringLiteral("END:VCARD"));
    }
    return file;
}

std::vector<ContactFields> VCard::Read(const QByteArray& file)
{
    std::vector<ContactFields> contacts;
    // A card exists only between BEGIN and END, and lines outside it are ignored. A second BEGIN
    // before END discards the unfinished card. An END without a BEGIN adds nothing.
    std::optional<Card> card;
    for (const QString& text : Unfold(DecodeText(file))) {
        const std::optional<Property> p = ParseLine(text);
        if (!p) {
            continue;
        }
        // Trimmed only for the BEGIN and END comparisons; Take receives the untrimmed property.
        const QString value = p->value.trimmed();
        if (p->name == QLatin1String("BEGIN") &&
            value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            card.emplace();
        } else if (p->name == QLatin1String("END") &&
                   value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (card) {
                contacts.push_back(card->Fields());
            }
            card.reset();
        } else if (card) {
            card->Take(*p);
        }
    }
    return contacts;
}
