/*
 * Reads the maker's addresses from the settings and opens them through the platform's address
 * opener. Each page has one setting key, and every value is trimmed of surrounding whitespace.
 * SupportMail builds a mailto address with the support address as its path and the application
 * title as its subject. It is fully percent-encoded, so spaces in the title become %20.
 */
#include "shell/dialogs/MakerAddresses.h"

#include "platform/AddressOpener.h"
#include "platform/AppIdentity.h"
#include "platform/SettingsStore.h"

#include <QUrl>
#include <QUrlQuery>

using namespace quilla::platform;

QString MakerAddresses::SettingName(Page page)
{
    switch (page) {
    case Page::WebSite:
        return QStringLiteral("WebSiteUrl");
    case Page::Forum:
        return QStringLiteral("ForumUrl");
    case Page::WishList:
        return QStringLiteral("WishListUrl");
    case Page::Community:
        return QStringLiteral("CommunityUrl");
    case Page::BugReport:
        return QStringLiteral("BugReportUrl");
    }
    // A Page value outside the enum's named cases falls back to the web site's key.
    return QStringLiteral("WebSiteUrl");
}

QString MakerAddresses::Address(Page page)
{
    return SettingsStore::ReadSettingString(SettingName(page)).trimmed();
}

QString MakerAddresses::SupportEmail()
{
    return SettingsStore::ReadSettingString(QStringLiteral("SupportEmail")).trimmed();
}

QString MakerAddresses::SupportMail()
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(SupportEmail());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), AppIdentity::AppTitle());
    mail.setQuery(query);
    return mail.toString(QUrl::FullyEncoded);
}

// An empty or missing setting is still passed to the opener, and the opener's return value is
// passed on unchanged.
bool MakerAddresses::Open(QWidget* parent, Page page)
{
    return AddressOpener::Open(parent, Address(page));
}

bool MakerAddresses::OpenSupportMail(QWidget* parent)
{
    return AddressOpener::Open(parent, SupportMail());
}
