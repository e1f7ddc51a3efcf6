#include "platform/AddressOpener.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"

#include <QDesktopServices>
#include <QUrl>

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
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return {};
        }
    }
    return QUrl(text, QUrl::TolerantMode);
}

} // namespace

bool AddressOpener::IsAllowed(const QString& address)
{
    const QUrl url = Parse(address);
    if (!url.isValid() || url.isRelative()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return !url.host().isEmpty();
    }
    if (scheme == QStringLiteral("mailto")) {
        return !url.path().isEmpty();
    }
    return false;
}

bool AddressOpener::Open(QWidget* parent, const QString& address)
{
    if (!IsAllowed(address)) {
        MessageBox::Show(parent,
                         {QStringLiteral("The address \"%1\" was not opened: only web "
                                         "addresses (http, https) and e-mail addresses "
                                         "(mailto) can be opened.")
                              .arg(address),
                          AppIdentity::AppTitle(), MessageIcon::Warning, MessageButtons::Ok, true});
        return false;
    }
    const QUrl url = Parse(address);
    if (TheSeam().enabled) {
        TheSeam().opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
    if (!QDesktopServices::openUrl(url)) {
        MessageBox::Show(parent,
                         {QStringLiteral("The address \"%1\" could not be opened: no "
                                         "program is set up to open it.")
                              .arg(address),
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
