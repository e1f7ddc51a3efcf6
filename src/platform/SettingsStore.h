#pragma once

// The per-user settings profile: one INI file ("Tessaly/Quilla.ini" in the user's
// configuration folder), every value in the section "300 Settings". Values are read at the
// moment of use; the store never fails towards its callers: a missing or unreadable value
// gives the default, and a failed write is dropped.

#include <QString>

namespace quilla::platform {

class SettingsStore
{
public:
    // The default comes from the settings table; a name outside it gives 0 or "".
    static int ReadSettingInt(const QString& name);
    static QString ReadSettingString(const QString& name);
    // The caller's default wins (list column widths have one per column).
    static int ReadSettingInt(const QString& name, int defaultValue);
    static QString ReadSettingString(const QString& name, const QString& defaultValue);

    static void WriteSettingInt(const QString& name, int value);
    static void WriteSettingString(const QString& name, const QString& value);

    // The file in use. Tests point the store at a file of their own, either here or with
    // the environment variable QUILLA_SETTINGS_FILE; an empty path returns to the default.
    static QString FilePath();
    static void SetFilePath(const QString& path);
    static QString FilePathOverride(); // what SetFilePath set, or empty
    // Writes go to the file at the next turn of the event loop and when the program ends;
    // Flush writes them now (and picks up changes made to the file by someone else).
    static void Flush();

    static const char* const kSection; // "300 Settings"
};

} // namespace quilla::platform
