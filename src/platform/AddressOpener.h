#pragma once

// Opens a web or e-mail address with the desktop's handler (the browser, the mail program).
// The addresses come from diary data, so only http, https and mailto addresses are handed
// on; anything else (file:, javascript:, a relative name) is refused with a warning.

#include <QString>
#include <QStringList>

class QWidget;

namespace quilla::platform {

class AddressOpener
{
public:
    // Whether the address was handed to the desktop.
    static bool Open(QWidget* parent, const QString& address);
    static bool IsAllowed(const QString& address);

    // Test seam: with it on, allowed addresses are recorded instead of opened.
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const QStringList& Opened();
    static void ClearSeam();
};

} // namespace quilla::platform
