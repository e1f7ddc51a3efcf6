#pragma once

// The addresses handed to the desktop for a contact's web site and e-mail. Both texts come
// from the diary (typed by the user or imported from a vCard), so they are turned into one
// plain web address or one "mailto:" recipient and nothing more.

#include <QString>
#include <optional>

class ContactLinks
{
public:
    // The web site as the browser gets it: a text that begins with "http://" or "https://"
    // (any letter case) as typed, anything else with "http://" in front. Nothing for a text
    // that names another kind of address ("ftp://...", "file:...", "mailto:...",
    // "javascript:...") or holds control characters: those are not web sites.
    static std::optional<QString> WebAddress(const QString& site);

    // "mailto:" and the e-mail address percent-encoded, so that "?", "&", "%", "," and the
    // like stay part of the one recipient instead of adding headers, recipients or
    // attachments. A leading "mailto:" typed with the address is dropped. Nothing for an
    // address that holds control characters.
    static std::optional<QString> MailAddress(const QString& email);
};
