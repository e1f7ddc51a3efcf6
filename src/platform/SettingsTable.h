#pragma once

// Every program-wide setting with its type and default, in one place, so that no reader
// repeats a default. List column widths are the exception: their names are formed from a
// list key and a column number, and each list brings its own defaults.

#include <QString>
#include <span>

namespace quilla::platform {

enum class SettingType { Int, Text };

struct SettingDefinition
{
    const char* name;
    SettingType type;
    int intDefault;          // Int settings
    const char* textDefault; // Text settings
};

class SettingsTable
{
public:
    static std::span<const SettingDefinition> All();
    // nullptr for a name that is not in the table (list column widths among them).
    static const SettingDefinition* Find(const QString& name);
    // The value name of one column width: "recordsList" (or "recordsList %02d") and 0 give
    // "recordsList 00".
    static QString ColumnKey(const QString& listKey, int column);
};

} // namespace quilla::platform
