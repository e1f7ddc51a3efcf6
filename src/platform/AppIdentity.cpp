#include "platform/AppIdentity.h"

#include <QCoreApplication>

namespace quilla::platform {

QString AppIdentity::AppTitle()
{
    return QStringLiteral("Quilla Suite v3.10");
}

QString AppIdentity::AppName()
{
    // Qt derives the application name from the executable's file name unless the program
    // sets another one.
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quilla") : name;
}

} // namespace quilla::platform
