/*
 * Runs the reminders page: a form (interval radio buttons, date, time, weekday, description) with
 * a live occurrence preview, and a list of every reminder in the table, each row carrying its
 * table position. Form state lives in members. TakeForm copies the widgets into them and PushForm
 * copies them back with signals blocked, so most actions call TakeForm first. A newly selected row
 * loads its record and becomes the Modify target, stamped so that any table change drops it. After
 * each write, RefreshList reads the table again and recomputes the due reminders.
 */
#include "reminders/CQuillaDlgReminder.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CPrintListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "dialogkit/TitledMessage.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "recurrence/ReminderRules.h"
#include "reminders/ReminderColumns.h"
#include "reminders/RemindersRuntime.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimeEdit>
#include <algorithm>

using namespace quilla::platform;

namespace {

const QString kWidthKey = QLatin1String(ListColumnWidths::kRemindersList);

} // namespace

CQuillaDlgReminder::CQuillaDlgReminder(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session),
      m_listStamp(session, DiaryTable::Reminders), m_selectedStamp(session, DiaryTable::Reminders)
{
    // Both start at the current moment. Later, only the date part of m_date and the time part of
    // m_time are edited.
    m_date = m_time = Clock::Now();
    // Modify stays off until a reminder is selected.
    Item(kModify)->setEnabled(false);
    Item(kDate)->setAccessibleName(QStringLiteral("Reminder date"));
    Item(kTime)->setAccessibleName(QStringLiteral("Reminder time"));
    Item(kWeekday)->setAccessibleName(QStringLiteral("Weekday"));
    Item(kDescription)->setAccessibleName(QStringLiteral("Description"));
    Item(kPreview)->setAccessibleName(QStringLiteral("Preview"));

    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Reminders"));
    m_list->SetFullRowSelect(true);
    m_list->SetLabelEditing(false);
    reminders::InsertColumns(*m_list);
    Control<QComboBox>(kWeekday)->setCurrentIndex(0);

    OnCommand(kYearly, [this] { SelectInterval(0); });
    OnCommand(kMonthly, [this] { SelectInterval(1); });
    OnCommand(kWeekly, [this] { SelectInterval(2); });
    OnCommand(kDaily, [this] { SelectInterval(3); });
    OnCommand(kAdd, [this] { Add(); });
    OnCommand(kModify, [this] { Modify(); });
    OnCommand(kDelete, [this] { Delete(); });
    OnCommand(kPrint, [this] { Print(); });
    OnCommand(kShowCurrent, [this] { ShowCurrent(); });
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);
    for (int n = 0; n < 5; ++n) {
        OnCommand(kPasteFirst + n, [this, n] { PasteShortcut(n); });
        AddAccelerator(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + n)),
                       kPasteFirst + n);
    }

    connect(Control<QDateEdit>(kDate), &QDateEdit::dateChanged, this, [this] { UpdatePreview(); });
    connect(Control<QTimeEdit>(kTime), &QTimeEdit::timeChanged, this, [this] { UpdatePreview(); });
    connect(Control<QComboBox>(kWeekday), &QComboBox::currentIndexChanged, this,
            [this] { UpdatePreview(); });
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this, [this] { LoadSelected(); });

    connect(&m_session, &DiarySession::opened, this, &CQuillaDlgReminder::RefreshList);
    connect(&m_session, &DiarySession::closed, this, &CQuillaDlgReminder::Empty);
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaDlgReminder::ApplyAccess);
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        if (table == DiaryTable::Reminders) {
            OnTableChanged();
        }
    });

    PushForm();
    SelectInterval(0);
    m_list->PersistColumnWidths(kWidthKey, reminders::kColumnWidths);
    // Due reminders are computed as soon as the page exists, before any list is read.
    RemindersRuntime::ComputeDueReminders(m_session);
    ApplyAccess();
    FocusDescription();
}

CQuillaDlgReminder::~CQuillaDlgReminder()
{
    RemindersRuntime::DueList().Release();
}

QString CQuillaDlgReminder::SelectionGoneMessage()
{
    return QStringLiteral("The selected reminder has changed since it was chosen (the list was "
                          "sorted or changed elsewhere), so nothing was written. Please select "
                          "it again.");
}

std::int32_t CQuillaDlgReminder::SelectedPosition() const
{
    return m_selectedStamp.IsCurrent() ? m_selected : -1;
}

void CQuillaDlgReminder::Empty()
{
    m_refreshing = true;
    m_list->DeleteAllRows();
    m_refreshing = false;
    m_previousSelection.clear();
    m_listStamp.Clear();
    DropSelection();
}

void CQuillaDlgReminder::DropSelection()
{
    m_selected = -1;
    m_selectedStamp.Clear();
    ApplyAccess();
}

void CQuillaDlgReminder::ApplyAccess()
{
    const bool writable = !m_session.IsReadOnly();
    Item(kAdd)->setEnabled(writable);
    Item(kDelete)->setEnabled(writable);
    Item(kModify)->setEnabled(writable && SelectedPosition() >= 0);
}

void CQuillaDlgReminder::OnTableChanged()
{
    // Written here (the list was read again then) or in another window: the rows may name
    // other reminders now.
    if (!m_listStamp.IsCurrent() && m_session.IsAvailable()) {
        RefreshList();
    }
    // Even when the list wasn't read again, a selection from an older table is dropped.
    if (!m_selectedStamp.IsCurrent()) {
        DropSelection();
    }
}

void CQuillaDlgReminder::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // The widgets are read before the reset, so m_weekday and m_interval survive while date, time
    // and description start fresh.
    TakeForm();
    m_date = m_time = Clock::Now();
    m_description.clear();
    PushForm();
    RefreshList();
    FocusDescription();
}

void CQuillaDlgReminder::TakeForm()
{
    m_date.setDate(Control<QDateEdit>(kDate)->date());
    m_time.setTime(Control<QTimeEdit>(kTime)->time());
    // currentIndex is -1 when no entry is chosen, and that becomes 0 (Sunday).
    m_weekday = std::max(0, Control<QComboBox>(kWeekday)->currentIndex());
    m_description = Control<QLineEdit>(kDescription)->text();
}

void CQuillaDlgReminder::PushForm()
{
    // Blocking keeps each setter from running UpdatePreview on a half-written form. The preview is
    // drawn once at the end.
    const QSignalBlocker dateBlock(Item(kDate));
    const QSignalBlocker timeBlock(Item(kTime));
    const QSignalBlocker dayBlock(Item(kWeekday));
    Control<QDateEdit>(kDate)->setDate(m_date.date());
    Control<QTimeEdit>(kTime)->setTime(m_time.time());
    Control<QComboBox>(kWeekday)->setCurrentIndex(m_weekday);
    Control<QLineEdit>(kDescription)->setText(m_description);
    UpdatePreview();
}

void CQuillaDlgReminder::SelectInterval(int code)
{
    TakeForm();
    m_interval = code;
    // The radio id is kYearly plus the code, so codes 0..3 pick Yearly..Daily.
    CheckRadioButton(kYearly, kDaily, kYearly + code);
    EnablePickers();
    UpdatePreview();
    FocusDescription();
}

void CQuillaDlgReminder::EnablePickers()
{
    // Yearly and Monthly are set by date, Weekly and Daily by time, and only Weekly uses the
    // weekday.
    const bool byDate = m_interval == 0 || m_interval == 1;
    Item(kDate)->setEnabled(byDate);
    Item(kTime)->setEnabled(!byDate);
    Item(kWeekday)->setEnabled(m_interval == 2);
}

ReminderRecord CQuillaDlgReminder::FormRecord() const
{
    ReminderRecord r;
    // Both date and time are stored for every interval. The formatter and due tests read only the
    // one the interval uses.
    r.SetDate(m_date.toSecsSinceEpoch());
    r.SetTime(m_time.toSecsSinceEpoch());
    r.SetInterval(static_cast<std::uint8_t>(m_interval));
    r.SetWeekday(static_cast<std::uint8_t>(m_weekday));
    r.SetDescription(m_description.toStdString());
    return r;
}

void CQuillaDlgReminder::UpdatePreview()
{
    // Copies the pickers into the members first, so the preview matches what Add would store. The
    // description doesn't affect the text.
    m_date.setDate(Control<QDateEdit>(kDate)->date());
    m_time.setTime(Control<QTimeEdit>(kTime)->time());
    m_weekday = std::max(0, Control<QComboBox>(kWeekday)->currentIndex());
    SetItemText(kPreview,
                QString::fromStdString(quilla::recurrence::FormatReminderOccurrence(FormRecord())));
}

void CQuillaDlgReminder::RefreshList()
{
    if (!m_session.IsSelected()) {
        return;
    }
    m_refreshing = true;
    // Drawing is paused while every row is replaced.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllRows();
    m_listStamp.Take();
    CDiaryDatabase db = m_session.Storage();
    std::vector<ReminderRecord> table;
    db.LoadReminders(table);
    std::vector<ListRowData> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        QStringList texts = reminders::RowTexts(table[i]);
        // The row value is the table index, read back later by LoadSelected and Delete.
        rows.push_back({texts, static_cast<int>(i), false});
    }
    m_list->AppendRows(std::move(rows));
    m_previousSelection.clear();
    // Due reminders are recomputed on every reload, so they match the table just read.
    RemindersRuntime::ComputeDueReminders(m_session);
    m_list->setUpdatesEnabled(true);
    m_refreshing = false;
    if (!m_selectedStamp.IsCurrent()) {
        DropSelection();
    }
}

void CQuillaDlgReminder::LoadSelected()
{
    const std::vector<int> now = m_list->GetSelectedRows();
    std::vector<int> fresh;
    std::set_difference(now.begin(), now.end(), m_previousSelection.begin(),
                        m_previousSelection.end(), std::back_inserter(fresh));
    m_previousSelection = now;
    if (m_refreshing || fresh.empty() || !m_session.IsSelected() || !m_listStamp.IsCurrent()) {
        return;
    }
    const int position = m_list->GetRowValue(fresh.front());
    // A negative row value loads nothing.
    if (position < 0) {
        return;
    }
    DropSelection();
    CDiaryDatabase db = m_session.Storage();
    db.reminder_index = position;
    if (!db.ReadReminder()) {
        return;
    }
    m_selected = position;
    m_selectedRecord = db.reminder;
    m_selectedStamp.Take();
    const ReminderRecord& r = db.reminder;
    m_description = QString::fromStdString(r.Description());
    m_date = QDateTime::fromSecsSinceEpoch(r.Date());
    m_time = QDateTime::fromSecsSinceEpoch(r.Time());
    // A weekday beyond 6 shows as Sunday. An interval beyond 3 (Bi-Weekly is 4) keeps the radio
    // button already chosen.
    m_weekday = r.Weekday() <= 6 ? r.Weekday() : 0;
    m_interval = r.Interval() <= 3 ? r.Interval() : m_interval;
    PushForm();
    CheckRadioButton(kYearly, kDaily, kYearly + m_interval);
    EnablePickers();
    // The preview comes from the record itself, so a Bi-Weekly reminder still shows its own text
    // though the form shows another interval.
    SetItemText(kPreview, QString::fromStdString(quilla::recurrence::FormatReminderOccurrence(r)));
    ApplyAccess();
}

void CQuillaDlgReminder::Add()
{
    TakeForm();
    // An empty description is stored as "n/a".
    if (m_description.isEmpty()) {
        m_description = QStringLiteral("n/a");
    }
    {
        CDiaryDatabase db = m_session.Storage();
        db.reminder = FormRecord();
        if (db.AddReminder()) {
            // Sorting can move reminders to other positions, which is why row positions count only
            // while the stamp is current.
            db.SortReminderTable();
        }
    }
    RefreshList();
    m_description.clear();
    PushForm();
    FocusDescription();
}

void CQuillaDlgReminder::Modify()
{
    TakeForm();
    const std::int32_t target = SelectedPosition();
    {
        CDiaryDatabase db = m_session.Storage();
        db.reminder_index = target;
        // Only over the reminder that was selected: never over whichever now sits there.
        if (target < 0 || !db.ReadReminder() || db.reminder.bytes != m_selectedRecord.bytes) {
            DropSelection();
            RefreshList();
            TitledMessage::Warn(this, SelectionGoneMessage());
            return;
        }
        // The whole form replaces the record, including its interval, date, time and weekday.
        db.reminder_write = FormRecord();
        if (db.WriteReminder(target)) {
            db.SortReminderTable();
        }
    }
    RefreshList();
    m_description.clear();
    PushForm();
    FocusDescription();
}

void CQuillaDlgReminder::Delete()
{
    const std::vector<int> rows = m_list->GetSelectedRows();
    if (rows.empty()) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one reminder selected in "
                                                 "order to delete it!"));
        return;
    }
    if (!m_listStamp.IsCurrent()) {
        // The rows were read from a table that has changed since: they may name others now.
        RefreshList();
        TitledMessage::Warn(this, QStringLiteral("The list of reminders has changed; please "
                                                 "select the reminders to delete again."));
        return;
    }
    const bool ask = SettingsStore::ReadSettingInt(QStringLiteral("deleteReminder")) == 1;
    {
        CDiaryDatabase db = m_session.Storage();
        for (const int row : rows) {
            // Asks about each row only when deleteReminder is 1. Declining stops there, yet rows
            // marked before are still purged.
            if (ask && !TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete "
                                                                "%1 (%2)?")
                                                     .arg(m_list->GetCellText(row, 0),
                                                          m_list->GetCellText(row, 2)))) {
                break;
            }
            db.MarkReminderDeleted(m_list->GetRowValue(row));
        }
        db.PurgeReminders();
    }
    RefreshList();
    FocusDescription();
}

void CQuillaDlgReminder::Print()
{
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one reminder present in "
                                                 "order to print it!"));
        return;
    }
    CPrintListCtrl printout;
    printout.AttachList(m_list);
    printout.PrintList(this, QStringLiteral("Quilla (tm) Suite Reminders"));
    // Widths changed for printing go back to the stored ones.
    ListColumnWidths::Restore(*m_list, kWidthKey, reminders::kColumnWidths);
}

void CQuillaDlgReminder::ShowCurrent()
{
    // Recomputed first so the shown reminders match the table as it is now.
    RemindersRuntime::ComputeDueReminders(m_session);
    RemindersRuntime::ShowCurrentReminders(window(), m_session);
    FocusDescription();
}

void CQuillaDlgReminder::PasteShortcut(int n)
{
    // Inserts straight into the focused line edit, and only if it is editable. Other focused
    // widgets get nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget());
        edit != nullptr && !edit->isReadOnly()) {
        edit->insert(m_session.ShortcutText(n + 1));
    }
}

void CQuillaDlgReminder::FocusDescription()
{
    Item(kDescription)->setFocus(Qt::OtherFocusReason);
}
