#pragma once

// The viewer's "Medication" page: the diary's medications in name order, a form for one
// medication, and Add, New, Delete and Print. It is not tied to the shown entry. Each row is
// its medication's table position, good only while the table is as it was read: a change
// here or in another window reads it again, and Delete refuses a row read from a table that
// has changed since. Add and Delete are off while the diary is read-only.

#include "controls/CCustomPropertyPage.h"
#include "session/TableStamp.h"

class CCustomListCtrl;
class DiarySession;

class CQuillaPPViewMedication : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 343,
        kList = 2328,
        kName = 2329,
        kQuantity = 2330,
        kFrequency = 2327,
        kDoctor = 2326,
        kDateIssued = 2878,
        kAdd = 2072,
        kPrint = 2076,
        kDelete = 2073,
        kNew = 2075,
    };
    static constexpr const char* kListKey = "medicationList";

    explicit CQuillaPPViewMedication(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaPPViewMedication() override;

    void FillList();
    CCustomListCtrl* List() const { return m_list; }

    // "%x" in the POSIX locale: "12/14/26".
    static QString DateText(std::int64_t seconds);

    bool OnSetActive() override;

private:
    void ApplyAccess();
    void OnRowSelected();
    void OnAdd();
    void OnNew();
    void OnDelete();
    void OnPrint();

    DiarySession& m_session;
    TableStamp m_listStamp;
    CCustomListCtrl* m_list = nullptr;
};
