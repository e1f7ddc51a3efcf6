#pragma once

// The reminders page (template 323), module page 2: a form (interval, date, time, weekday,
// description) with a preview of the occurrence text, the list of the diary's reminders in
// table order, and Add, Modify, Delete, Print and "Show Current Reminders". The form's values
// live in the members below; the controls only show them (TakeForm / PushForm).
//
// Rows and the selected reminder are positions in the table, good only while the table is as
// it was read (TableStamp): every add sorts it and every delete purges it, here or in another
// window. Once it changed, the list is read again, the selection is dropped and Modify is off;
// Modify also reads the record back and writes only over the one that was selected. Nothing
// that writes is offered while the diary is read-only.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"
#include "session/TableStamp.h"
#include "storage/ReminderRecord.h"

#include <QDateTime>
#include <cstdint>
#include <vector>

class CCustomListCtrl;
class DiarySession;

class CQuillaDlgReminder : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum {
        IDD = 323,
        kYearly = 2794,
        kMonthly = 2795,
        kWeekly = 2796,
        kDaily = 2797,
        kDate = 2604,
        kTime = 2608,
        kWeekday = 2605,
        kDescription = 2607,
        kPreview = 2169,
        kAdd = 2029,
        kModify = 2080,
        kDelete = 2055,
        kPrint = 2093,
        kShowCurrent = 2098,
        kList = 2606,
        kGroupInterval = 2636,
        kGroupOccurrence = 2637,
        kGroupDescription = 2638,
        kGroupPreview = 2639,
        kPasteFirst = 40001, // Alt+1 .. Alt+5
    };

    explicit CQuillaDlgReminder(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgReminder() override;

    CCustomListCtrl* List() const { return m_list; }
    int Interval() const { return m_interval; }
    // The position of the reminder loaded into the form, the target of Modify; -1 when none is
    // selected or the table changed since.
    std::int32_t SelectedPosition() const;
    // Told when Modify finds that the selected reminder is not where it was.
    static QString SelectionGoneMessage();

    void SelectInterval(int code);
    void RefreshList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Empty();
    void OnTableChanged();
    void DropSelection();
    void ApplyAccess();
    void TakeForm();
    void PushForm();
    void EnablePickers();
    void UpdatePreview();
    void LoadSelected();
    void Add();
    void Modify();
    void Delete();
    void Print();
    void ShowCurrent();
    void PasteShortcut(int n);
    ReminderRecord FormRecord() const;
    void FocusDescription();

    DiarySession& m_session;
    CCustomListCtrl* m_list = nullptr;
    TableStamp m_listStamp;     // the table the rows were read from
    TableStamp m_selectedStamp; // the table the selected reminder was read from
    ReminderRecord m_selectedRecord;
    int m_interval = 0;
    QDateTime m_date;
    QDateTime m_time;
    int m_weekday = 0;
    QString m_description;
    std::int32_t m_selected = -1;
    std::vector<int> m_previousSelection;
    bool m_refreshing = false;
};
