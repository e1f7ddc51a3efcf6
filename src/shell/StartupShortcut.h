#pragma once

// The start-up shortcut that starts the program when the user logs in ("LoadAtWinStartup"):
// on this desktop an autostart entry "QL300.desktop" in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart), pointing at the running program.

#include <QString>

class StartupShortcut
{
public:
    static constexpr const char* kFileName = "QL300.desktop";

    static QString Folder();
    static QString Path();

    // Creates or overwrites the entry (making the folder if needed); false when it could not
    // be written or the program's path cannot be put into an entry.
    static bool Create(const QString& programPath, const QString& description);
    static bool Remove();
    static bool Exists();

    // The entry's text for a program path; empty when the path cannot be written into one
    // (a line break in it).
    static QString EntryText(const QString& programPath, const QString& description);
    // One argument of an entry's Exec line, quoted for the desktop entry format.
    static QString QuotedArgument(const QString& argument);
};
