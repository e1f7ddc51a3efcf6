/*
 * Sets up the three columns with the shared widths and turns one reminder into its three cell
 * texts, converting the recurrence rules' std::string results to QString.
 */
#include "reminders/ReminderColumns.h"

#include "controls/CCustomListCtrl.h"
#include "recurrence/ReminderRules.h"

namespace reminders {

void InsertColumns(CCustomListCtrl& list)
{
    list.InsertColumn(0, QStringLiteral("Description"), kColumnWidths[0]);
    list.InsertColumn(1, QStringLiteral("Interval"), kColumnWidths[1]);
    list.InsertColumn(2, QStringLiteral("Occurence"), kColumnWidths[2]);
}

QStringList RowTexts(const ReminderRecord& reminder)
{
    using namespace quilla::recurrence;
    return {QString::fromStdString(reminder.Description()),
            QString::fromStdString(ReminderIntervalName(reminder.Interval())),
            QString::fromStdString(FormatReminderOccurrence(reminder))};
}

} // namespace reminders
