#pragma once

// The program's files: the tips, the help pages (in the data folder), the converter (a
// program of the suite, beside the data in the build tree, beside the program when installed).

#include <QString>

class ProgramFiles
{
public:
    // app::ProgramFolder, or the running program's data folder while start-up has not set it.
    static QString Folder();
    // Folder() joined with a file name.
    static QString Path(const QString& fileName);

    static QString TipsFile() { return Path(QStringLiteral("TIPS.TXT")); }
    // The version converter, a program of its own.
    static QString Converter() { return Program(QStringLiteral("quilla-upgrader")); }
    // A program of the suite (InstallLayout::HelperProgram).
    static QString Program(const QString& name);
};
