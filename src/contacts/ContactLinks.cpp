#include "contacts/ContactLinks.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

bool StartsWithNoCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

std::optional<QString> ContactLinks::WebAddress(const QString& site)
{
    const QString text = site.trimmed();
    if (text.isEmpty() || HasControlCharacter(text)) {
        return std::nullopt;
    }
    if (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://")) {
        return text;
    }
    // "name://" is an address of another kind; so are the schemes without "//" that would
    // otherwise pass for a host name with a port ("mailto:a@b", "javascript:...").
    static const QRegularExpression otherScheme(
        QStringLiteral("^([a-z][a-z0-9+.-]*://|(mailto|file|javascript|data|vbscript|about|"
                       "tel|sms|news|ftp):)"),
        QRegularExpression::CaseInsensitiveOption);
    if (otherScheme.match(text).hasMatch()) {
        return std::nullopt;
    }
    return QStringLiteral("http://") + text;
}

std::optional<QString> ContactLinks::MailAddress(const QString& email)
{
    QString text = email.trimmed();
    if (StartsWithNoCase(text, "mailto:")) {
        text = text.mid(7).trimmed();
    }
    if (text.isEmpty() || HasControlCharacter(text)) {
        return std::nullopt;
    }
    // Only "@" stays as it is; every delimiter of a mailto address is encoded.
    return QStringLiteral("mailto:") +
           QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("@")));
}
