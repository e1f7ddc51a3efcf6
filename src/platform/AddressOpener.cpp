#include "platform/AddressOpener.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace quilla::platform {
namespace {

struct Seam
{
    bool enabled = false;
    QStringList opened;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

QUrl Parse(const QString& address)
{
    const QString text = address.trimmed();
    if (text.size() > AddressOpener::kMaxLength) {
        return {};
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return {};
        }
    }
    return QUrl(text, QUrl::TolerantMode);
}

// A mail address with only its recipients, subject and body (the first of each).
QUrl MailOnly(const QUrl& url)
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The recipients as they were encoded: an encoded "," or "&" stays part of one address.
    mail.setPath(url.path(QUrl::FullyEncoded), QUrl::StrictMode);
    const QUrlQuery asked(url);
    QUrlQuery kept;
    for (const char* header : {"subject", "body"}) {
        for (const auto& [key, value] : asked.queryItems(QUrl::FullyDecoded)) {
            if (key.compare(QLatin1String(header), Qt::CaseInsensitive) == 0) {
                kept.addQueryItem(QLatin1String(header), value);
                break;
            }
        }
    }
    if (!kept.isEmpty()) {
        mail.setQuery(kept);
    }
    return mail;
}

// What is handed on: an invalid URL when the address is not allowed.
QUrl Checked(const QString& address)
{
    const QUrl url = Parse(address);
    if (!url.isValid() || url.isRelative()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return url.host().isEmpty() ? QUrl() : url;
    }
    if (scheme == QStringLiteral("mailto")) {
        // Recipients only: an encoded line break in them would start a header of its own in
        // some mail programs. (An encoded "?" stays part of the address it is in.)
        const QString recipients = url.path(QUrl::FullyDecoded);
        const bool plain = std::none_of(recipients.begin(), recipients.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        return plain && !recipients.trimmed().isEmpty() ? MailOnly(url) : QUrl();
    }
    return {};
}

// A refused address in a message: long ones shortened, so that the box stays readable.
QString Shown(const QString& address)
{
    constexpr qsizetype kShown = 200;
    return address.size() > kShown ? address.left(kShown) + QStringLiteral("...") : address;
}

} // namespace

QString AddressOpener::Sanitised(const QString& address)
{
    const QUrl url = Checked(address);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

bool AddressOpener::IsAllowed(const QString& address)
{
    return Checked(address).isValid();
}

bool AddressOpener::Open(QWidget* parent, const QString& address)
{
    const QUrl url = Checked(address);
    if (!url.isValid()) {
        const QString why =
            address.trimmed().size() > kMaxLength
                ? QStringLiteral("it is longer than %1 characters.").arg(kMaxLength)
                : QStringLiteral("only web addresses (http, https) and e-mail addresses "
                                 "(mailto) can be opened.");
        MessageBox::Show(
            parent,
            {QStringLiteral("The address \"%1\" was not opened: %2").arg(Shown(address), why),
             AppIdentity::AppTitle(), MessageIcon::Warning, MessageButtons::Ok, true});
        return false;
    }
    if (TheSeam().enabled) {
        TheSeam().opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
    if (!QDesktopServices::openUrl(url)) {
        MessageBox::Show(parent,
                         {QStringLiteral("The address \"%1\" could not be opened: no "
                                         "program is set up to open it.")
                              .arg(Shown(address)),
                          AppIdentity::AppTitle(), MessageIcon::Warning, MessageButtons::Ok, true});
        return false;
    }
    return true;
}

void AddressOpener::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool AddressOpener::SeamEnabled()
{
    return TheSeam().enabled;
}

const QStringList& AddressOpener::Opened()
{
    return TheSeam().opened;
}

void AddressOpener::ClearSeam()
{
    TheSeam().opened.clear();
}

} // namespace quilla::platform
