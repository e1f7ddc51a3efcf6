/*
 * Lists the diary's medications in a five-column table and edits them through a form beside it.
 * FillList reads every record through a fresh storage handle from the session, keeps each record's
 * table position as its row value, and takes the table stamp; OnRowSelected and OnDelete trust
 * those positions only while the stamp is current. Session signals keep the page in step: a state
 * change re-applies read-only access, closing empties the list and clears the stamp, and a
 * medication-table change refills the list when the stamp is stale. Add and Delete both refill the
 * list and then clear the form.
 */
#include "entries/CQuillaPPViewMedication.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CPrintListCtrl.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "platform/Clock.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <array>
#include <ctime>

namespace {

// Widths in the order of the headers set in the constructor; the same array is handed to
// PersistColumnWidths.
constexpr std::array<int, 5> kDefaultWidths = {128, 64, 96, 96, 64};

} // namespace

CQuillaPPViewMedication::CQuillaPPViewMedication(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_session(session),
      m_listStamp(session, DiaryTable::Medication)
{
    setWindowTitle(QStringLiteral("Medication"));
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Medications"));
    const char* headers[] = {"Medication Name", "Dosage", "Frequency", "Doctor", "Date Issued"};
    for (int c = 0; c < 5; ++c) {
        // Only the fifth column, the issue date, is right-aligned.
        m_list->InsertColumn(c, QString::fromLatin1(headers[c]),
                             kDefaultWidths[static_cast<std::size_t>(c)],
                             c == 4 ? Qt::AlignRight : Qt::AlignLeft);
    }
    m_list->SetSingleSelection(false);
    m_list->SetFullRowSelect(true);
    m_list->SetLabelEditing(false);
    {
        // The wait cursor covers only the persisted-width setup; it ends with this block.
        BusyCursor wait;
        m_list->PersistColumnWidths(QLatin1String(kListKey), kDefaultWidths);
    }
    // Selecting a row loads that medication into the form.
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this, [this] { OnRowSelected(); });
    Control<QDateEdit>(kDateIssued)->setCalendarPopup(true);
    OnCommand(kAdd, [this] { OnAdd(); });
    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kPrint, [this] { OnPrint(); });
    // Only Add and Delete follow the session's read-only state; New and Print stay enabled.
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaPPViewMedication::ApplyAccess);
    connect(&m_session, &DiarySession::closed, this, [this] {
        m_list->DeleteAllRows();
        m_listStamp.Clear();
    });
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        // Skipped while the stamp is current, so a change this list has already read does not
        // cause a second read; nothing is read while the session is unavailable.
        if (table == DiaryTable::Medication && !m_listStamp.IsCurrent() &&
            m_session.IsAvailable()) {
            FillList();
        }
    });
    // The form starts empty with today's date before access is first applied.
    OnNew();
    ApplyAccess();
}

void CQuillaPPViewMedication::ApplyAccess()
{
    for (const int id : {kAdd, kDelete}) {
        Item(id)->setEnabled(!m_session.IsReadOnly());
    }
}

CQuillaPPViewMedication::~CQuillaPPViewMedication()
{
    // Column widths are saved when the page is destroyed.
    m_list->SaveColumnWidths();
}

QString CQuillaPPViewMedication::DateText(std::int64_t seconds)
{
    // The seconds are turned into a local date, so a value stored at local noon by OnAdd reads
    // back as the day that was chosen.
    const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
    return date.toString(QStringLiteral("MM/dd/yy"));
}

bool CQuillaPPViewMedication::OnSetActive()
{
    // The list is read again every time the page becomes active.
    FillList();
    return true;
}

void CQuillaPPViewMedication::FillList()
{
    BusyCursor wait;
    // Painting is held off while rows are removed and appended, and turned back on at the end on
    // every path.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllRows();
    if (m_session.IsSelected()) {
        // The stamp is taken before the records are read, so it describes the table these row
        // positions come from.
        m_listStamp.Take();
        CDiaryDatabase db = m_session.Storage();
        // With no diary selected or no records the list is simply left empty.
        if (db.MedicationCount()) {
            std::vector<ListRowData> rows;
            for (std::int32_t r = 0; r < db.medication_count; ++r) {
                db.medication_index = r;
                // A failed read ends the loop; rows read before it are still shown.
                if (!db.ReadMedication()) {
                    break;
                }
                const MedicationRecord& m = db.medication;
                // The record's table position r becomes the row value that OnRowSelected and
                // OnDelete pass back to storage.
                rows.push_back({{QString::fromStdString(m.Text(MedicationRecord::kName)),
                                 QString::fromStdString(m.Text(MedicationRecord::kDosage)),
                                 QString::fromStdString(m.Text(MedicationRecord::kFrequency)),
                                 QString::fromStdString(m.Text(MedicationRecord::kDoctor)),
                                 DateText(m.Get(MedicationRecord::kDateIssued))},
                                r,
                                false});
            }
            m_list->AppendRows(std::move(rows));
        }
    }
    m_list->setUpdatesEnabled(true);
}

void CQuillaPPViewMedication::OnRowSelected()
{
    const int row = m_list->GetSelectedRow();
    // No selection, no diary or a stale list leaves the form as it is.
    if (row < 0 || !m_session.IsSelected() || !m_listStamp.IsCurrent()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    db.medication_index = m_list->GetRowValue(row);
    // A position that no longer reads clears the form instead of showing stale values.
    if (!db.ReadMedication()) {
        OnNew();
        return;
    }
    const MedicationRecord& m = db.medication;
    SetItemText(kName, QString::fromStdString(m.Text(MedicationRecord::kName)));
    // The dosage goes into the quantity control.
    SetItemText(kQuantity, QString::fromStdString(m.Text(MedicationRecord::kDosage)));
    SetItemText(kFrequency, QString::fromStdString(m.Text(MedicationRecord::kFrequency)));
    SetItemText(kDoctor, QString::fromStdString(m.Text(MedicationRecord::kDoctor)));
    Control<QDateEdit>(kDateIssued)
        ->setDate(QDateTime::fromSecsSinceEpoch(m.Get(MedicationRecord::kDateIssued)).date());
}

void CQuillaPPViewMedication::OnNew()
{
    for (int id : {kName, kQuantity, kFrequency, kDoctor}) {
        SetItemText(id, QString());
    }
    Control<QDateEdit>(kDateIssued)
        ->setDate(QDateTime::fromSecsSinceEpoch(quilla::platform::Clock::NowSeconds()).date());
}

void CQuillaPPViewMedication::OnAdd()
{
    // Without a selected diary Add does nothing, not even clear the form.
    if (!m_session.IsSelected()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    MedicationRecord& m = db.medication;
    // The record is reset first so no field of an earlier read carries into the new one.
    m = MedicationRecord();
    m.SetText(MedicationRecord::kName, ItemText(kName).toStdString());
    m.SetText(MedicationRecord::kDosage, ItemText(kQuantity).toStdString());
    m.SetText(MedicationRecord::kFrequency, ItemText(kFrequency).toStdString());
    m.SetText(MedicationRecord::kDoctor, ItemText(kDoctor).toStdString());
    // The day chosen at noon, so that it reads as the same day in any time zone nearby.
    const QDate issued = Control<QDateEdit>(kDateIssued)->date();
    // For example a chosen date is stored as that day's 12:00 local seconds; DateText and
    // OnRowSelected convert back in local time and land on the same date.
    m.Set(MedicationRecord::kDateIssued,
          static_cast<std::int64_t>(QDateTime(issued, QTime(12, 0)).toSecsSinceEpoch()));
    // Sorting follows only a successful add; the list is refilled and the form cleared either way.
    if (db.AddMedication()) {
        db.SortMedication();
    }
    FillList();
    OnNew();
}

void CQuillaPPViewMedication::OnDelete()
{
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have a medication selected in order "
                                                 "to delete it!"));
        return;
    }
    if (!m_listStamp.IsCurrent()) {
        // The row was read from a table that has changed since: it may name another one now.
        FillList();
        TitledMessage::Warn(this, QStringLiteral("The list of medications has changed; please "
                                                 "select the medication to delete again."));
        return;
    }
    // The confirmation names the medication by the row's first column.
    if (!TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete %1?")
                                      .arg(m_list->GetCellText(row, 0)))) {
        return;
    }
    // Without a selected diary nothing is deleted, but the list is still refilled, which leaves it
    // empty.
    if (m_session.IsSelected()) {
        CDiaryDatabase db = m_session.Storage();
        db.DeleteMedication(m_list->GetRowValue(row));
    }
    FillList();
    OnNew();
}

void CQuillaPPViewMedication::OnPrint()
{
    // Printing needs at least one row in the list.
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one medication present "
                                                 "in order to print it!"));
        return;
    }
    CPrintListCtrl printout;
    // The printout takes its rows and columns from the list control itself.
    printout.AttachList(m_list);
    printout.PrintList(this, QStringLiteral("Quilla (tm) Suite Medications"));
}
