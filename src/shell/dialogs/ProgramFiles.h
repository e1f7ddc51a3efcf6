#pragma once

// Files that lie beside the program: the tips, the help pages, the converter.

#include <QString>

class ProgramFiles
{
public:
    // app::ProgramFolder, or the running program's folder while start-up has not set it.
    static QString Folder();
    // Folder() joined with a file name.
    static QString Path(const QString& fileName);

    static QString TipsFile() { return Path(QStringLiteral("TIPS.TXT")); }
    // The version converter, a program of its own.
    static QString Converter() { return Path(QStringLiteral("quilla-upgrader")); }
};
