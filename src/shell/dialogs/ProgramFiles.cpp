#include "shell/dialogs/ProgramFiles.h"

#include "appstate/AppState.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFiles::Folder()
{
    const QString folder =
        app::ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : app::ProgramFolder;
    return QDir::cleanPath(folder);
}

QString ProgramFiles::Path(const QString& fileName)
{
    return QDir(Folder()).filePath(fileName);
}
