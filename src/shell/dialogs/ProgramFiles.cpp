/*
 * Finds the program's folder: app::ProgramFolder when start-up set it, else the install layout's
 * data folder, with redundant separators and dots removed. Files and helper programs are then
 * located from that folder.
 */
#include "shell/dialogs/ProgramFiles.h"

#include "appstate/AppState.h"
#include "platform/InstallLayout.h"

#include <QDir>

QString ProgramFiles::Folder()
{
    const QString folder = app::ProgramFolder.isEmpty()
                               ? quilla::platform::InstallLayout::DataFolder()
                               : app::ProgramFolder;
    return QDir::cleanPath(folder);
}

QString ProgramFiles::Path(const QString& fileName)
{
    return QDir(Folder()).filePath(fileName);
}

QString ProgramFiles::Program(const QString& name)
{
    return quilla::platform::InstallLayout::HelperProgram(name, Folder());
}
