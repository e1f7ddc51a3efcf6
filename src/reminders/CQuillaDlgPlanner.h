#pragma once

// The planner page (template 321), module page 3: a month calendar where one day or a run of
// up to 28 days is picked (Shift+click extends the run), the planned items of those days with
// their done marks as check boxes, the form (priority, description) and two lines of
// statistics. The page works on an in-memory copy of the planner table that it reloads after
// every change, here or in another window; every list row carries its item's table position,
// good only while the table is as it was read (TableStamp). The item loaded into the form is
// dropped (and Modify turned off) once the table changed, and Modify writes only over the
// item that was selected. Nothing that writes is offered while the diary is read-only.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"
#include "session/TableStamp.h"
#include "storage/PlannerRecord.h"

#include <QDate>
#include <cstdint>
#include <vector>

class CCustomListCtrl;
class DiarySession;
class QCalendarWidget;

class CQuillaDlgPlanner : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum {
        IDD = 321,
        kCalendar = 2372,
        kNormal = 2601,
        kImportant = 2600,
        kDescription = 2376,
        kAdd = 2087,
        kModify = 2079,
        kDelete = 2088,
        kShowAll = 2097,
        kPrint = 2091,
        kSelectedLine = 2373,
        kTotalLine = 2374,
        kList = 2375,
        kGroupPriority = 2633,
        kGroupDescription = 2634,
        kGroupStatistics = 2640,
        kPasteFirst = 40011, // Alt+1 .. Alt+5
    };
    static constexpr int kMaxRunDays = 28;

    explicit CQuillaDlgPlanner(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    QCalendarWidget* Calendar() const;
    // Picks the run of days from first to last (at most 28), as the calendar does.
    void SelectDays(const QDate& first, const QDate& last);
    QDate FirstDay() const { return m_first; }
    QDate LastDay() const { return m_last; }
    bool IsBold(const QDate& day) const;
    // The position of the item loaded into the form, the target of Modify; -1 when none is
    // selected or the table changed since.
    std::int32_t Target() const;
    // Told when Modify finds that the selected item is not where it was.
    static QString SelectionGoneMessage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Item
    {
        std::int32_t position;
        PlannerRecord record;
    };

    void Empty();
    void OnTableChanged();
    void DropTarget();
    void ApplyAccess();
    // The items read are still those of the table; otherwise read again and say so.
    bool ItemsCurrent();
    void Reload();
    void RefreshDayView();
    void ShowAll();
    void UpdateStatistics();
    void MarkCalendar();
    void SetPriority(int priority);
    void OnDayClicked(const QDate& day);
    void OnSelectionChanged();
    void StoreDoneMark(int row, bool done);
    void Add();
    void Modify();
    void Delete();
    void Print();
    void PasteShortcut(int n);
    void FocusDescription();
    int RowOf(std::int32_t position) const;
    static QDate LocalDay(std::int64_t seconds);

    DiarySession& m_session;
    CCustomListCtrl* m_list = nullptr;
    std::vector<Item> m_items;
    TableStamp m_itemsStamp;  // the table m_items was read from
    TableStamp m_targetStamp; // the table the target was read from
    PlannerRecord m_targetRecord;
    QDate m_first;
    QDate m_last;
    QDate m_anchor;
    int m_priority = 0;
    std::int32_t m_target = -1; // position of the item last selected: the target of Modify
    std::vector<int> m_previousSelection;
    std::vector<QDate> m_marked;
    bool m_refreshing = false;
};
