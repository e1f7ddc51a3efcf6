/*
 * Finds the data folder and helper programs by probing the file system relative to the running
 * program's folder; every folder it returns ends in "/", so callers append file names directly.
 */
#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The installed data and helpers' folders, relative to the installed programs' folder
// ("../share/quilla" for the usual prefix layout); set by the build.
#ifndef QUILLA_DATA_FROM_BINDIR
#define QUILLA_DATA_FROM_BINDIR "../share/quilla"
#endif
#ifndef QUILLA_HELPERS_FROM_BINDIR
#define QUILLA_HELPERS_FROM_BINDIR "../libexec/quilla"
#endif

namespace quilla::platform {

namespace {

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString Below(const QString& folder, const char* relative)
{
    // cleanPath resolves the "..": "/usr/bin" with "../share/quilla" gives "/usr/share/quilla/".
    return WithSlash(QDir::cleanPath(QDir(folder).filePath(QLatin1String(relative))));
}

bool IsProgram(const QString& path)
{
    const QFileInfo info(path);
    // A folder, or a file without the execute permission, does not count.
    return info.isFile() && info.isExecutable();
}

} // namespace

QString InstallLayout::DataFolder()
{
    return DataFolderFor(QCoreApplication::applicationDirPath());
}

QString InstallLayout::DataFolderFor(const QString& programFolder)
{
    const QString beside = WithSlash(programFolder);
    // A skins folder beside the program marks the build tree or a one-folder copy, and wins over
    // an installed layout.
    if (QFileInfo(beside + QStringLiteral("QLSkins")).isDir()) {
        return beside;
    }
    const QString installed = Below(programFolder, QUILLA_DATA_FROM_BINDIR);
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
    return beside;
}

QString InstallLayout::HelperProgram(const QString& name, const QString& dataFolder)
{
    return HelperProgramFor(name, dataFolder, QCoreApplication::applicationDirPath());
}

QString InstallLayout::HelperProgramFor(const QString& name, const QString& dataFolder,
                                        const QString& programFolder)
{
    const QString besideData = WithSlash(dataFolder) + name;
    for (const QString& candidate :
         {besideData, Below(programFolder, QUILLA_HELPERS_FROM_BINDIR) + name,
          WithSlash(programFolder) + name}) {
        if (IsProgram(candidate)) {
            return candidate;
        }
    }
    // When no candidate is an executable file, the path beside the data is returned even though it
    // is not a runnable program.
    return besideData;
}

} // namespace quilla::platform
