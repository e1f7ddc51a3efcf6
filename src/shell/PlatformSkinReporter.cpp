#include "shell/PlatformSkinReporter.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"

using namespace quilla::platform;

namespace {

MessageIcon IconOf(SkinIcon icon)
{
    switch (icon) {
    case SkinIcon::Information:
        return MessageIcon::Information;
    case SkinIcon::Warning:
        return MessageIcon::Warning;
    case SkinIcon::Error:
        return MessageIcon::Error;
    case SkinIcon::None:
        break;
    }
    return MessageIcon::None;
}

QString CaptionOf(SkinCaption caption)
{
    switch (caption) {
    case SkinCaption::DefaultError:
    case SkinCaption::Error:
        return QStringLiteral("Error");
    case SkinCaption::AppTitle:
        return AppIdentity::AppTitle();
    case SkinCaption::AppName:
        break;
    }
    return QString(); // the platform puts the application name in
}

} // namespace

void PlatformSkinReporter::Report(const SkinMessage& message)
{
    QWidget* owner = message.owner.data();
    if (owner == nullptr && m_fallbackOwner != nullptr && m_fallbackOwner->isVisible()) {
        owner = m_fallbackOwner.data();
    }
    MessageBox::Show(owner, {message.text, CaptionOf(message.caption), IconOf(message.icon),
                             MessageButtons::Ok, message.taskModal});
}
