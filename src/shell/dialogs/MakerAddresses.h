#pragma once

// The maker's web pages and support address, kept in the settings ("WebSiteUrl", "ForumUrl",
// "WishListUrl", "CommunityUrl", "BugReportUrl", "SupportEmail") so they can be changed
// without a new build.

#include <QString>

class QWidget;

class MakerAddresses
{
public:
    enum class Page { WebSite, Forum, WishList, Community, BugReport };

    static QString SettingName(Page page);
    static QString Address(Page page);
    static QString SupportEmail();
    // "mailto:<support>?subject=Quilla%20Suite%20v3.10".
    static QString SupportMail();

    // Opens the page (or the mail) through the platform; false when it was not opened.
    static bool Open(QWidget* parent, Page page);
    static bool OpenSupportMail(QWidget* parent);
};
