#pragma once

// The contacts page (template 314), module page 4: the address book of the open diary. A list
// of every contact in table order (sorted by name; each row carries its contact's position)
// over a form of ten fields. Add, New, Modify, Delete; an e-mail or the web site of the first
// selected contact handed to the desktop; the record printout; vCard export and import.
//
// Rows and the contact in the form are positions in the table, good only while it is as it was
// read (TableStamp): adds sort it and deletes purge it, here or in another window. Once it
// changed, the list is read again and the form's contact is no longer the target of Modify,
// which also checks the record before writing over it. Nothing that writes is offered while
// the diary is read-only.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"
#include "session/TableStamp.h"
#include "storage/AddressRecord.h"
#include "vcard/ContactFields.h"

#include <array>
#include <cstdint>
#include <vector>

class CCustomListCtrl;
class DiarySession;

class CQuillaDlgAddress : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum {
        IDD = 314,
        kList = 2002,
        kName = 2253,
        kCompany = 2233,
        kAddress = 2199,
        kPhoneHome = 2369,
        kPhoneWork = 2371,
        kPhoneMobile = 2370,
        kFax = 2303,
        kEmail = 2291,
        kWebSite = 2801,
        kMiscellaneous = 2003,
        kAdd = 2025,
        kNew = 2081,
        kModify = 2078,
        kDelete = 2050,
        kSendEmail = 2031,
        kVisitWebSite = 2033,
        kPrint = 2032,
        kExport = 2034,
        kImport = 2035,
        kFirstFrame = 2622, // frames and labels 2622 .. 2632
        kLastFrame = 2632,
        kHelpCommand = 9001,
        kPasteFirst = 40011, // Alt+1 .. Alt+5
    };
    // The form's edits in record order.
    static constexpr std::array<int, ContactFields::kFieldCount> kFieldIds = {
        kName,        kCompany, kAddress, kPhoneHome, kPhoneWork,
        kPhoneMobile, kFax,     kEmail,   kWebSite,   kMiscellaneous};

    explicit CQuillaDlgAddress(DiarySession& session, QWidget* parent = nullptr);

    CCustomListCtrl* List() const { return m_list; }
    // The form's ten texts, and filling them.
    ContactFields Form() const;
    void SetForm(const ContactFields& contact);
    // The position of the contact loaded into the form, the target of Modify; -1 when none is
    // or the table changed since.
    std::int32_t Target() const;
    // Told when Modify finds that the contact is not where it was.
    static QString SelectionGoneMessage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void Empty();
    void OnTableChanged();
    void DropTarget();
    void ApplyAccess();
    void RefreshList();
    void OnSelectionChanged();
    void LoadContact(int row);
    void Add();
    void ClearForm();
    void Modify();
    void Delete();
    void SendEmail();
    void VisitWebSite();
    void Print();
    void Export();
    void Import();
    void PasteShortcut(int n);
    void ApplyColumnWidths();
    void LimitMultiLine(int id, int limit);

    DiarySession& m_session;
    CCustomListCtrl* m_list = nullptr;
    TableStamp m_listStamp;
    TableStamp m_targetStamp;
    AddressRecord m_targetRecord;
    std::int32_t m_target = -1;
    std::vector<int> m_previousSelection;
    bool m_refreshing = false;
};
