#pragma once

// Opens a web or e-mail address with the desktop's handler (the browser, the mail program).
// Every address the program opens passes here. The addresses come from diary data, so only
// http, https and mailto addresses are handed on; anything else (file:, javascript:, a
// relative name), and any address longer than kMaxLength characters, is refused with a
// warning. A mailto address keeps only its recipients and its "subject" and "body": other
// headers ("attach=", "cc=", "bcc=", ...) would let a link in an entry make the mail program
// attach a file of the user's or send a copy elsewhere, and are dropped.

#include <QString>
#include <QStringList>

class QWidget;

namespace quilla::platform {

class AddressOpener
{
public:
    static constexpr qsizetype kMaxLength = 2048;

    // Whether the address was handed to the desktop.
    static bool Open(QWidget* parent, const QString& address);
    static bool IsAllowed(const QString& address);
    // The address as it is handed on (encoded); empty when it is not allowed.
    static QString Sanitised(const QString& address);

    // Test seam: with it on, allowed addresses are recorded instead of opened.
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const QStringList& Opened();
    static void ClearSeam();
};

} // namespace quilla::platform
