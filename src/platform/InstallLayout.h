#pragma once

// Where the program's files lie. In the build tree (and in any copy that keeps everything in
// one folder) the skins, faces, help pages, tips and helper programs lie beside the program.
// An installed program keeps its data in <prefix>/share/quilla and its helper programs in
// <prefix>/libexec/quilla; both are found relative to the program's own folder, so a prefix
// that was moved elsewhere still works.

#include <QString>

namespace quilla::platform {

class InstallLayout
{
public:
    // The data folder of the running program, ending in "/".
    static QString DataFolder();
    // The data folder for a program that lies in programFolder: programFolder itself when it
    // holds the skins folder "QLSkins", else the installed data folder beside it when that
    // exists, else programFolder (where the missing skins are then reported). Ends in "/".
    static QString DataFolderFor(const QString& programFolder);
    // A program of the suite (the restart helper, the converter) for the given data folder:
    // beside the data, in the installed helpers' folder, or beside the running program,
    // whichever holds it first; the path beside the data when none does.
    static QString HelperProgram(const QString& name, const QString& dataFolder);
    static QString HelperProgramFor(const QString& name, const QString& dataFolder,
                                    const QString& programFolder);
};

} // namespace quilla::platform
