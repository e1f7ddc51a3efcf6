#pragma once

// "Today's Planner" on the entry editor's text page: the items planned for the entry's day,
// newest first, each with a check box for its done mark. Ticking or clearing a box writes
// the mark to the planner at once, whatever becomes of the entry (nothing is written while the
// diary is read-only, or when the planner changed since the items were read).

#include "session/TableStamp.h"

#include <QDate>
#include <QObject>

class CCustomListCtrl;
class DiarySession;

class TodaysPlanner : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kListKey = "plannerInDiaryList";

    TodaysPlanner(CCustomListCtrl* list, DiarySession& session);

    void Fill(const QDate& day);
    QDate Day() const { return m_day; }

private:
    void OnCheckChanged(int row, bool checked);

    CCustomListCtrl* m_list;
    DiarySession& m_session;
    TableStamp m_stamp;
    QDate m_day;
    bool m_filling = false;
};
