/*
 * Lists the planner items that fall on one day and writes a ticked or cleared check box back to
 * that item's record. Fill reads every planner record from storage, inserts each live match at row
 * 0 and keeps the record's index as the row value. OnCheckChanged uses that index to reread and
 * rewrite the one record. The m_filling flag and the table stamp taken in Fill guard that write.
 */
#include "entries/TodaysPlanner.h"

#include "controls/CCustomListCtrl.h"
#include "dialogkit/BusyCursor.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QDateTime>
#include <array>

TodaysPlanner::TodaysPlanner(CCustomListCtrl* list, DiarySession& session)
    : QObject(list), m_list(list), m_session(session), m_stamp(session, DiaryTable::Planner)
{
    // The same two widths size the new columns and are handed to PersistColumnWidths under
    // kListKey.
    static constexpr std::array<int, 2> kWidths = {128, 48};
    m_list->InsertColumn(0, QStringLiteral("Planned Items"), kWidths[0]);
    m_list->InsertColumn(1, QStringLiteral("Priority"), kWidths[1]);
    m_list->SetCheckBoxes(true);
    m_list->SetSingleSelection(true);
    m_list->SetFullRowSelect(true);
    m_list->SetLabelEditing(false);
    m_list->PersistColumnWidths(QLatin1String(kListKey), kWidths);
    connect(m_list, &CCustomListCtrl::checkStateChanged, this, &TodaysPlanner::OnCheckChanged);
}

void TodaysPlanner::Fill(const QDate& day)
{
    BusyCursor wait;
    // While this flag is set, the SetCheck calls below cannot lead OnCheckChanged to write to the
    // planner.
    m_filling = true;
    m_day = day;
    m_list->DeleteAllRows();
    if (m_session.IsSelected()) {
        // The stamp is taken before reading, so any later change to the planner table makes
        // IsCurrent false in OnCheckChanged.
        m_stamp.Take();
        CDiaryDatabase db = m_session.Storage();
        // A file shorter than one record holds no item, and the read loop is skipped.
        if (db.PlannerFileSize() >= PlannerRecord::kSize) {
            db.planner_index = 0;
            bool more = db.ReadPlanned();
            while (more) {
                const PlannerRecord& item = db.planned;
                // Records whose priority is kDeletedMark are skipped; the stored seconds since the
                // epoch are turned into a local date and compared with the day.
                if (item.Priority() != PlannerRecord::kDeletedMark &&
                    QDateTime::fromSecsSinceEpoch(item.Date()).date() == day) {
                    // Inserting at row 0 reverses the reading order, so the last matching record
                    // read becomes the top row.
                    m_list->InsertRow(0, QString::fromStdString(item.Description()));
                    m_list->SetCellText(0, 1,
                                        item.Priority() != 0 ? QStringLiteral("Important")
                                                             : QStringLiteral("Normal"));
                    // At this point planner_index is the position of the record just read, which
                    // OnCheckChanged reads back from the row.
                    m_list->SetRowValue(0, db.planner_index);
                    m_list->SetCheck(0, item.Done());
                }
                more = db.NextPlanned();
            }
        }
    }
    m_filling = false;
}

void TodaysPlanner::OnCheckChanged(int row, bool checked)
{
    if (m_filling || !m_session.IsSelected()) {
        return;
    }
    // Refilling puts the box back to the stored mark.
    if (m_session.IsReadOnly() || !m_stamp.IsCurrent()) {
        // Nothing written: the boxes show the planner as it is.
        Fill(m_day);
        return;
    }
    BusyCursor wait;
    CDiaryDatabase db = m_session.Storage();
    db.planner_index = m_list->GetRowValue(row);
    // A failed read or a mark that already matches ends here, with nothing written.
    if (!db.ReadPlanned() || db.planned.Done() == checked) {
        return;
    }
    // The whole record is copied, so the done mark is the only field that changes.
    db.planned_write = db.planned;
    db.planned_write.SetDone(checked);
    // Written in its place: the other rows still name their items.
    if (db.WritePlanned(m_list->GetRowValue(row))) {
        // The stamp is renewed after the write, so this object's own change does not make the next
        // tick look stale.
        m_stamp.Take();
    }
}
