/*
 * Writes, removes and checks a desktop-entry file in the autostart folder below the generic config
 * location. EntryText builds the entry from a program path and a description, and QuotedArgument
 * escapes that path for the Exec line. Create writes the text through a save file, and Folder and
 * Path give the location that every other method uses.
 */
#include "shell/StartupShortcut.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

QString StartupShortcut::Folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString StartupShortcut::Path()
{
    return QDir(Folder()).filePath(QLatin1String(kFileName));
}

// Example: the argument /opt/50% comes out as "/opt/50%%". A double quote inside it becomes two
// backslashes and the quote, and one backslash becomes four.
QString StartupShortcut::QuotedArgument(const QString& argument)
{
    // Inside double quotes, ", `, $ and \ take a backslash; the entry's own escaping then
    // doubles every backslash. A per cent sign is doubled for the Exec line.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')) {
            quoted += QStringLiteral("\\\\");
            quoted += c;
        } else if (c == QLatin1Char('\\')) {
            quoted += QStringLiteral("\\\\\\\\");
        } else if (c == QLatin1Char('%')) {
            quoted += QStringLiteral("%%");
        } else {
            quoted += c;
        }
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString StartupShortcut::EntryText(const QString& programPath, const QString& description)
{
    // Exec is a single line of the entry, so a path with a line break cannot be written; the empty
    // result then makes Create fail.
    if (programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r'))) {
        return QString();
    }
    QString comment = description;
    comment.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The multi-argument arg fills %1 and %2 in one pass, so a per cent sign inside the
    // description is not substituted again.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n")
        .arg(comment, QuotedArgument(programPath));
}

bool StartupShortcut::Create(const QString& programPath, const QString& description)
{
    const QString text = EntryText(programPath, description);
    if (text.isEmpty() || !QDir().mkpath(Folder())) {
        return false;
    }
    // The save file replaces the entry only on commit, so a failed write leaves any older entry as
    // it was.
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text.toUtf8());
    return file.commit();
}

bool StartupShortcut::Remove()
{
    // An entry that is already absent counts as removed.
    return !QFile::exists(Path()) || QFile::remove(Path());
}

bool StartupShortcut::Exists()
{
    return QFile::exists(Path());
}
