#pragma once

// The navigator's items in their order: top-level items in capitals, children under them, and
// the code each one sends to the main window.

#include <QChar>
#include <QString>
#include <array>

struct NavigatorEntry
{
    const char* name;
    char code;
    bool child; // under the nearest top-level item above it
};

inline constexpr std::array<NavigatorEntry, 24> kNavigatorTable = {{
    {"DIARY", 'e', false},
    {"Text and Parameters", 'f', true},
    {"Body Pain Map", 'g', true},
    {"Medication", 'h', true},
    {"Fibromyalgia Parameters", 'i', true},
    {"REMINDERS", 'j', false},
    {"PLANNER", 'k', false},
    {"CONTACTS", 'l', false},
    {"NUTRITION", 'm', false},
    {"Cookbook", 'n', true},
    {"Ingredients", 'o', true},
    {"Daily Calories", 'p', true},
    {"Shopping List", 'q', true},
    {"Units Calculator", 'r', true},
    {"GRAPH", 's', false},
    {"TOOLS", 't', false},
    {"COMPACT ENTRIES", 'u', true},
    {"WWW Site", 'x', true},
    {"Forums", 'y', true},
    {"Wish List", 'z', true},
    {"Change Password", '{', true},
    {"Backup", '|', true},
    {"Export to Text", '}', true},
    {"OPTIONS", '~', false},
}};

// The code of the item named `text`, letter case ignored; a null character for none.
inline QChar NavigatorCodeOf(const QString& text)
{
    for (const NavigatorEntry& entry : kNavigatorTable) {
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            return QLatin1Char(entry.code);
        }
    }
    return {};
}
