#pragma once

// The basic parameters of an entry as words: one item per parameter that the diary's
// configuration enables, in the order the editor lists them, with its title and its value
// named as the configuration names it. The viewer, entry printing and the health report show
// them each in their own format.

#include "entries/ParameterList.h"

#include <QString>
#include <vector>

class ParameterTexts
{
public:
    struct Item
    {
        ParameterList::Parameter parameter;
        QString title;
        QString name;   // the value's name (spins, scales, weather, choices); empty otherwise
        int number = 0; // yes/no (0 or 1), integers and the raw value of the others
        float real = 0; // the real-number parameters
    };

    static std::vector<Item> Enabled(const DiaryConfig& config, const EntryRecord& record);

    // "YES"/"NO", "%0.2f", "%d" or the value's name, as the viewer's list shows it.
    static QString ViewerValue(const Item& item);
    // The printed line: "Mood: %s", "%s: %s", "%s= %0.2f", "%s= %d", "Weather: %s".
    static QString PrintedLine(const Item& item);
};
