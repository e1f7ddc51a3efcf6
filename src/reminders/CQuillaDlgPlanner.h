#pragma once

// The planner page (template 321), module page 3: a month calendar where one day or a run of
// up to 28 days is picked (Shift+click extends the run), the planned items of those days with
// their done marks as check boxes, the form (priority, description) and two lines of
// statistics. The page works on an in-memory copy of the planner table that it reloads after
// every change; every list row carries its item's table position.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"
#include "storage/PlannerRecord.h"

#include <QDate>
#include <cstdint>
#include <vector>

class CCustomListCtrl;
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

    explicit CQuillaDlgPlanner(QWidget* parent = nullptr);

    // ModulePage
    void EnableAndFill() override;
    void EmptyAndDisable() override;

    CCustomListCtrl* List() const { return m_list; }
    QCalendarWidget* Calendar() const;
    // Picks the run of days from first to last (at most 28), as the calendar does.
    void SelectDays(const QDate& first, const QDate& last);
    QDate FirstDay() const { return m_first; }
    QDate LastDay() const { return m_last; }
    bool IsBold(const QDate& day) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Item
    {
        std::int32_t position;
        PlannerRecord record;
    };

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

    CCustomListCtrl* m_list = nullptr;
    std::vector<Item> m_items;
    QDate m_first;
    QDate m_last;
    QDate m_anchor;
    int m_priority = 0;
    std::int32_t m_target = -1; // position of the item last selected: the target of Modify
    std::vector<int> m_previousSelection;
    std::vector<QDate> m_marked;
    bool m_refreshing = false;
};
