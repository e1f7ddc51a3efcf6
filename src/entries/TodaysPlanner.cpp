#include "entries/TodaysPlanner.h"

#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "dialogkit/BusyCursor.h"
#include "storage/CDiaryDatabase.h"

#include <QDateTime>
#include <array>

namespace {

CDiaryDatabase OpenDiary()
{
    return CDiaryDatabase(0, app::CurrentDiaryPath.toStdString(), app::CurrentDiaryExtLoc);
}

} // namespace

TodaysPlanner::TodaysPlanner(CCustomListCtrl* list) : QObject(list), m_list(list)
{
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
    m_filling = true;
    m_day = day;
    m_list->DeleteAllRows();
    if (!app::CurrentDiaryPath.isEmpty()) {
        CDiaryDatabase db = OpenDiary();
        if (db.PlannerFileSize() >= PlannerRecord::kSize) {
            db.planner_index = 0;
            bool more = db.ReadPlanned();
            while (more) {
                const PlannerRecord& item = db.planned;
                if (item.Priority() != PlannerRecord::kDeletedMark &&
                    QDateTime::fromSecsSinceEpoch(item.Date()).date() == day) {
                    m_list->InsertRow(0, QString::fromStdString(item.Description()));
                    m_list->SetCellText(0, 1,
                                        item.Priority() != 0 ? QStringLiteral("Important")
                                                             : QStringLiteral("Normal"));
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
    if (m_filling || app::CurrentDiaryPath.isEmpty()) {
        return;
    }
    BusyCursor wait;
    CDiaryDatabase db = OpenDiary();
    db.planner_index = m_list->GetRowValue(row);
    if (!db.ReadPlanned() || db.planned.Done() == checked) {
        return;
    }
    db.planned_write = db.planned;
    db.planned_write.SetDone(checked);
    db.WritePlanned(m_list->GetRowValue(row));
}
