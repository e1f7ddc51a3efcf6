/*
 * Keeps the widths of a list's columns in the settings store, one integer per column under a name
 * built from the list key and the column number. Restore applies the stored widths to every
 * column, and Save writes every current width back.
 */
#include "controls/ListColumnWidths.h"

#include "controls/CCustomListCtrl.h"
#include "platform/SettingsStore.h"
#include "platform/SettingsTable.h"

#include <algorithm>

using quilla::platform::SettingsStore;
using quilla::platform::SettingsTable;

QString ListColumnWidths::Name(const QString& key, int column)
{
    return SettingsTable::ColumnKey(key, column);
}

void ListColumnWidths::Restore(CCustomListCtrl& list, const QString& key,
                               std::span<const int> defaults)
{
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        // A column beyond the defaults falls back to its current width, so a stored value still
        // wins and a missing one leaves the column as it is.
        const int fallback = static_cast<std::size_t>(column) < defaults.size()
                                 ? defaults[static_cast<std::size_t>(column)]
                                 : list.GetColumnWidth(column);
        const int width = SettingsStore::ReadSettingInt(Name(key, column), fallback);
        list.SetColumnWidth(column, std::max(width, 0));
    }
}

void ListColumnWidths::Save(const CCustomListCtrl& list, const QString& key)
{
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        SettingsStore::WriteSettingInt(Name(key, column), list.GetColumnWidth(column));
    }
}
