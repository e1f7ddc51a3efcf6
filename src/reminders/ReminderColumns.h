#pragma once

// The three columns both reminder lists show, and the texts of one reminder's row.

#include "storage/ReminderRecord.h"

#include <QStringList>
#include <array>

class CCustomListCtrl;

namespace reminders {

inline constexpr std::array<int, 3> kColumnWidths = {256, 64, 192};

void InsertColumns(CCustomListCtrl& list);
// Description, interval name, occurrence (the last two empty for an unknown code).
QStringList RowTexts(const ReminderRecord& reminder);

} // namespace reminders
