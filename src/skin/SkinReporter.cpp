/*
 * Holds the installed reporter in a function-local static pointer. When none is installed, Current
 * falls back to a message-box reporter created on its first use, so Current never returns without
 * a reporter.
 */
#include "skin/SkinReporter.h"

#include "skin/MessageBoxSkinReporter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

SkinReporter*& Installed()
{
    static SkinReporter* reporter = nullptr;
    return reporter;
}

} // namespace

SkinReporter& SkinReporter::Current()
{
    static MessageBoxSkinReporter boxes;
    SkinReporter* reporter = Installed();
    return reporter != nullptr ? *reporter : boxes;
}

void SkinReporter::SetCurrent(SkinReporter* reporter)
{
    Installed() = reporter;
}

QString SkinReporter::CaptionText(SkinCaption caption)
{
    switch (caption) {
    case SkinCaption::DefaultError:
    case SkinCaption::Error:
        return QStringLiteral("Error");
    case SkinCaption::AppTitle:
        return QStringLiteral("Quilla Suite v3.10");
    case SkinCaption::AppName:
        break;
    }
    // The program file's name without its extension.
    const QString path = QCoreApplication::applicationFilePath();
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Quilla") : name;
}
