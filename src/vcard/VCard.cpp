#include "vcard/VCard.h"

#include "vcard/VCardLines.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

constexpr int kFoldOctets = 75;

// ---- Writing ---------------------------------------------------------------------------------

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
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

// An e-mail address is one line: line breaks and other controls have no place in it. It is a
// text value, so a backslash and a comma are escaped; nothing else is.
QString EscapeEmail(const QString& address)
{
    QString out;
    for (const QChar c : address.trimmed()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// A web site is a URI value: never backslash-escaped, and with a scheme, as the contacts page
// gives it when it opens the site ("Visit WWW site" puts "http://" in front of a bare name).
QString UriValue(const QString& site)
{
    QString out;
    for (const QChar c : site.trimmed()) {
        if (c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    if (!out.isEmpty() && !out.contains(QLatin1String("://")) &&
        !out.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        out.prepend(QStringLiteral("http://"));
    }
    return out;
}

// The structured name from the one name field: the last word is the family name, the rest
// the given names; "Doe, John" names the family first.
QString StructuredName(const QString& name)
{
    QString family = name.trimmed();
    QString given;
    const qsizetype comma = family.indexOf(QLatin1Char(','));
    if (comma > 0) {
        given = family.mid(comma + 1).trimmed();
        family = family.left(comma).trimmed();
    } else if (const qsizetype space = family.lastIndexOf(QLatin1Char(' ')); space > 0) {
        given = family.left(space).trimmed();
        family = family.mid(space + 1);
    }
    return Escape(family) + QLatin1Char(';') + Escape(given) + QStringLiteral(";;;");
}

// ---- Reading ---------------------------------------------------------------------------------

struct Property
{
    QString name;                                  // upper case, group removed
    QList<std::pair<QString, QStringList>> params; // names upper case
    QString value;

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
    if (i >= parts.size()) {
        return QString();
    }
    QStringList values;
    for (const QString& v : SplitUnescaped(parts.at(i), QLatin1Char(','))) {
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

std::optional<Property> ParseLine(const QByteArray& line)
{
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"') {
            quoted = !quoted;
        } else if (line.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0) {
        return std::nullopt;
    }
    Property p;
    const QStringList head =
        SplitOutsideQuotes(QString::fromUtf8(line.left(colon)), QLatin1Char(';'));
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
            values << Unquote(v).split(QLatin1Char(','));
        }
        p.params.append({part.left(eq).trimmed().toUpper(), values});
    }
    // The value stays bytes until its encoding and character set are known: quoted-printable
    // gives bytes, which are text only in the CHARSET the line names (UTF-8 when it names none).
    QByteArray value = line.mid(colon + 1);
    const QStringList encoding = p.Param(QStringLiteral("ENCODING"));
    if (!encoding.isEmpty() &&
        encoding.first().compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0) {
        value = VCardLines::DecodeQuotedPrintable(value);
    }
    const QStringList charset = p.Param(QStringLiteral("CHARSET"));
    p.value = VCardLines::Decode(value, charset.isEmpty() ? QString() : charset.first());
    return p;
}

// What one card says, before it is laid out as the ten fields.
struct Card
{
    QString fn;
    QStringList n;
    QString org;
    QString adr;
    QString label;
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
        return value.size() <= ContactFields::Limit(field);
    }

    static QString WithoutControls(const QString& text)
    {
        QString out;
        for (const QChar c : text) {
            if (c.category() != QChar::Other_Control) {
                out += c;
            }
        }
        return out.trimmed();
    }

    // A phone number, e-mail address or web site, as each kind of value is written.
    static QString Value(const Property& p)
    {
        if (p.name == QLatin1String("URL")) {
            // A URI: no text escapes, except that some writers put a backslash before ":", ","
            // and ";" all the same ("http\://"); "\n" is no line break in an address.
            QString value;
            for (qsizetype i = 0; i < p.value.size(); ++i) {
                const QChar c = p.value.at(i);
                if (c == QLatin1Char('\\') && i + 1 < p.value.size() &&
                    QStringLiteral(":,;\\").contains(p.value.at(i + 1))) {
                    continue;
                }
                value += c;
            }
            return WithoutControls(value);
        }
        QString value = Unescape(p.value);
        if (p.name == QLatin1String("EMAIL")) {
            // One address on one line.
            value = WithoutControls(value);
            if (value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
                value = value.mid(7).trimmed();
            }
            return value;
        }
        value = value.trimmed();
        if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            value = value.mid(4);
        }
        return value;
    }

    // The kind of a phone number as the form has a field for it, or -1; `other` is set to the
    // kind a card names that has no field ("other", "pager", "car", ...).
    static int PhoneSlot(const Property& tel, QString& other)
    {
        if (tel.HasType("fax")) {
            return ContactFields::kFax;
        }
        if (tel.HasType("cell") || tel.HasType("mobile") || tel.HasType("iphone")) {
            return ContactFields::kPhoneMobile;
        }
        if (tel.HasType("work")) {
            return ContactFields::kPhoneWork;
        }
        if (tel.HasType("home")) {
            return ContactFields::kPhoneHome;
        }
        // "voice" and "pref" say nothing of where the number rings.
        for (const QString& type : tel.Param(QStringLiteral("TYPE"))) {
            const QString kind = type.trimmed().toLower();
            if (!kind.isEmpty() && kind != QLatin1String("voice") &&
                kind != QLatin1String("pref")) {
                other = kind;
                return -1;
            }
        }
        return -1;
    }

    ContactFields Fields() const
    {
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
        if (c[ContactFields::kName].isEmpty()) {
            c[ContactFields::kName] = org;
        }
        c[ContactFields::kCompany] = org;
        c[ContactFields::kAddress] = adr.isEmpty() ? label : adr;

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
            QString other;
            const int slot = PhoneSlot(tel, other);
            if (!other.isEmpty()) {
                // A kind the form has no field for is kept, with its kind, in the notes: an
                // "Other" number is not a work number.
                extras << QStringLiteral("Phone (%1): %2").arg(other, number);
            } else if (slot < 0) {
                untyped.push_back(number);
            } else if (c[slot].isEmpty() && Fits(slot, number)) {
                c[slot] = number;
            } else {
                extras << ContactFields::Label(slot) + QStringLiteral(": ") + number;
            }
        }
        // A number of no kind at all is taken as the contact's own (home) number; it is not
        // guessed into the work or mobile field.
        for (const QString& number : untyped) {
            if (c[ContactFields::kPhoneHome].isEmpty() && Fits(ContactFields::kPhoneHome, number)) {
                c[ContactFields::kPhoneHome] = number;
            } else {
                extras << QStringLiteral("Phone: ") + number;
            }
        }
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
    const auto line = [&file](const QString& text) { file += Fold(text.toUtf8()) + "\r\n"; };
    for (const ContactFields& c : contacts) {
        line(QStringLiteral("BEGIN:VCARD"));
        line(QStringLiteral("VERSION:4.0"));
        line(QStringLiteral("FN:") + Escape(c[ContactFields::kName]));
        line(QStringLiteral("N:") + StructuredName(c[ContactFields::kName]));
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
        optional(ContactFields::kPhoneHome, QStringLiteral("TEL;TYPE=home,voice:"));
        optional(ContactFields::kPhoneWork, QStringLiteral("TEL;TYPE=work,voice:"));
        optional(ContactFields::kPhoneMobile, QStringLiteral("TEL;TYPE=cell:"));
        optional(ContactFields::kFax, QStringLiteral("TEL;TYPE=fax:"));
        if (const QString email = EscapeEmail(c[ContactFields::kEmail]); !email.isEmpty()) {
            line(QStringLiteral("EMAIL:") + email);
        }
        if (const QString site = UriValue(c[ContactFields::kWebSite]); !site.isEmpty()) {
            line(QStringLiteral("URL:") + site);
        }
        optional(ContactFields::kMiscellaneous, QStringLiteral("NOTE:"));
        line(QStringLiteral("END:VCARD"));
    }
    return file;
}

std::vector<ContactFields> VCard::Read(const QByteArray& file, QStringList* warnings)
{
    std::vector<ContactFields> contacts;
    std::optional<Card> card;
    int cardLine = 0;
    // A card whose END:VCARD never comes (the file was cut, or another card begins) is still
    // a card: it is kept, and the reader is told.
    const auto unfinished = [&] {
        const ContactFields fields = card->Fields();
        const bool empty = std::all_of(fields.text.begin(), fields.text.end(),
                                       [](const QString& f) { return f.isEmpty(); });
        if (!empty) {
            contacts.push_back(fields);
        }
        if (warnings != nullptr) {
            *warnings << (empty ? QStringLiteral("The card that begins on line %1 has no "
                                                 "END:VCARD and holds nothing; it was left out.")
                                      .arg(cardLine)
                                : QStringLiteral("The card of %1 that begins on line %2 has no "
                                                 "END:VCARD; it was read as far as it goes.")
                                      .arg(fields[ContactFields::kName].isEmpty()
                                               ? QStringLiteral("(no name)")
                                               : fields[ContactFields::kName])
                                      .arg(cardLine));
        }
        card.reset();
    };
    for (const VCardLines::Line& line : VCardLines::Unfold(file)) {
        const std::optional<Property> p = ParseLine(line.text);
        if (!p) {
            continue;
        }
        const QString value = p->value.trimmed();
        if (p->name == QLatin1String("BEGIN") &&
            value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (card) {
                unfinished();
            }
            card.emplace();
            cardLine = line.number;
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
    if (card) {
        unfinished();
    }
    return contacts;
}
