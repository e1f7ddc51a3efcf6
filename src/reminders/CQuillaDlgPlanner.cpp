/*
 * Runs the planner page. It keeps m_items, a copy of the planner table with each record's
 * position, and rebuilds the list, calendar marks and statistics from it after every write. Day
 * picks go through SelectDays, which clamps the run and redraws. A newly selected row loads its
 * record into the form as the Modify target, stamped so that a later table change drops it. Writes
 * open a CDiaryDatabase from the session, work by table position, purge, and then Reload and
 * RefreshDayView. m_refreshing marks list rebuilds so the selection and check signals they fire
 * are ignored.
 */
#include "reminders/CQuillaDlgPlanner.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CPrintListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "dialogkit/ShortcutTextPaste.h"
#include "dialogkit/TitledMessage.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>
#include <QTextCharFormat>
#include <algorithm>
#include <array>

using namespace quilla::platform;

namespace {

const QString kWidthKey = QLatin1String(ListColumnWidths::kPlannerList);
constexpr std::array<int, 2> kWidths = {256, 64};
constexpr int kDateWidth = 196;

QString PriorityName(std::uint8_t priority)
{
    return priority == 0 ? QStringLiteral("Normal") : QStringLiteral("Important");
}

} // namespace

// Sets up widgets and signals only. Items are first read when the page is shown or the session
// opens.
CQuillaDlgPlanner::CQuillaDlgPlanner(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session),
      m_itemsStamp(session, DiaryTable::Planner), m_targetStamp(session, DiaryTable::Planner)
{
    m_list = CCustomListCtrl::CreateIn(CCustomDialog::Item(kList));
    m_list->setAccessibleName(QStringLiteral("Planned items"));
    m_list->SetLabelEditing(false);
    m_list->SetFullRowSelect(true);
    m_list->SetCheckBoxes(true);
    m_list->InsertColumn(0, QStringLiteral("Planned Items"), kWidths[0]);
    m_list->InsertColumn(1, QStringLiteral("Priority"), kWidths[1], Qt::AlignRight);

    QCalendarWidget* calendar = Calendar();
    calendar->setAccessibleName(QStringLiteral("Planner calendar"));
    // The calendar's own parts take the focus too; screen readers need their names.
    const std::pair<const char*, const char*> parts[] = {
        {"qt_calendar_calendarview", "Days of the month"},
        {"qt_calendar_yearedit", "Year"},
        {"qt_calendar_prevmonth", "Previous month"},
        {"qt_calendar_nextmonth", "Next month"},
        {"qt_calendar_monthbutton", "Month"}};
    // A part not found under that object name is simply skipped.
    for (const auto& [name, label] : parts) {
        if (auto* part = calendar->findChild<QWidget*>(QLatin1String(name))) {
            part->setAccessibleName(QLatin1String(label));
        }
    }
    calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar->setStyleSheet(QStringLiteral(
        "QCalendarWidget QAbstractItemView { background-color: rgb(175,175,175); }"
        "QCalendarWidget #qt_calendar_navigationbar { background-color: rgb(248,245,225); }"
        "QCalendarWidget #qt_calendar_navigationbar QToolButton { color: black; }"));
    CCustomDialog::Item(kDescription)->setAccessibleName(QStringLiteral("Description"));
    CCustomDialog::Item(kSelectedLine)->setAccessibleName(QStringLiteral("Selected days"));
    CCustomDialog::Item(kTotalLine)->setAccessibleName(QStringLiteral("All items"));

    OnCommand(kNormal, [this] { SetPriority(0); });
    OnCommand(kImportant, [this] { SetPriority(1); });
    OnCommand(kAdd, [this] { Add(); });
    OnCommand(kModify, [this] { Modify(); });
    OnCommand(kDelete, [this] { Delete(); });
    OnCommand(kShowAll, [this] { ShowAll(); });
    OnCommand(kPrint, [this] { Print(); });
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);
    // Alt+1..Alt+5 map to commands kPasteFirst..kPasteFirst+4, which paste shortcut texts 1..5.
    for (int n = 0; n < 5; ++n) {
        OnCommand(kPasteFirst + n, [this, n] { PasteShortcut(n); });
        AddAccelerator(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + n)),
                       kPasteFirst + n);
    }
    connect(calendar, &QCalendarWidget::clicked, this, &CQuillaDlgPlanner::OnDayClicked);
    connect(calendar, &QCalendarWidget::activated, this, &CQuillaDlgPlanner::OnDayClicked);
    connect(calendar, &QCalendarWidget::currentPageChanged, this, [this] { MarkCalendar(); });
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this,
            &CQuillaDlgPlanner::OnSelectionChanged);
    connect(m_list, &CCustomListCtrl::checkStateChanged, this, &CQuillaDlgPlanner::StoreDoneMark);
    // A newly opened diary needs both a fresh copy of the items and a redrawn day view.
    connect(&m_session, &DiarySession::opened, this, [this] {
        Reload();
        RefreshDayView();
    });
    connect(&m_session, &DiarySession::closed, this, &CQuillaDlgPlanner::Empty);
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaDlgPlanner::ApplyAccess);
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        if (table == DiaryTable::Planner) {
            OnTableChanged();
        }
    });

    SetPriority(0);
    // Today starts as a one-day run and as the Shift+click anchor.
    m_first = m_last = m_anchor = Clock::Now().date();
    m_list->PersistColumnWidths(kWidthKey, kWidths);
    ApplyAccess();
    FocusDescription();
}

QString CQuillaDlgPlanner::SelectionGoneMessage()
{
    return QStringLiteral("The selected planner entry has changed since it was chosen (the list "
                          "was changed elsewhere), so nothing was written. Please select it "
                          "again.");
}

std::int32_t CQuillaDlgPlanner::Target() const
{
    // m_target alone is not trusted. Once the planner table changes the stamp is no longer
    // current, so -1 is returned, and ApplyAccess then turns Modify off.
    return m_targetStamp.IsCurrent() ? m_target : -1;
}

void CQuillaDlgPlanner::DropTarget()
{
    m_target = -1;
    m_targetStamp.Clear();
    ApplyAccess();
}

void CQuillaDlgPlanner::ApplyAccess()
{
    const bool writable = !m_session.IsReadOnly();
    CCustomDialog::Item(kAdd)->setEnabled(writable);
    CCustomDialog::Item(kDelete)->setEnabled(writable);
    CCustomDialog::Item(kModify)->setEnabled(writable && Target() >= 0);
}

void CQuillaDlgPlanner::Empty()
{
    m_items.clear();
    m_itemsStamp.Clear();
    // The flag keeps the selection and check signals fired by clearing the list from loading or
    // writing anything.
    m_refreshing = true;
    m_list->DeleteAllRows();
    m_refreshing = false;
    m_previousSelection.clear();
    DropTarget();
}

void CQuillaDlgPlanner::OnTableChanged()
{
    // Reads again only when the table changed since m_items was read and the session is available.
    // The target is judged separately, by its own stamp.
    if (!m_itemsStamp.IsCurrent() && m_session.IsAvailable()) {
        Reload();
        RefreshDayView();
    }
    if (!m_targetStamp.IsCurrent()) {
        DropTarget();
    }
}

bool CQuillaDlgPlanner::ItemsCurrent()
{
    if (m_itemsStamp.IsCurrent()) {
        return true;
    }
    // Reads again and redraws before warning, so the user reselects from rows that match the
    // table.
    Reload();
    RefreshDayView();
    TitledMessage::Warn(this, QStringLiteral("The planner has changed; please select the entries "
                                             "again."));
    return false;
}

QCalendarWidget* CQuillaDlgPlanner::Calendar() const
{
    return Control<QCalendarWidget>(kCalendar);
}

void CQuillaDlgPlanner::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // Each showing resets the run to today and reads the table again.
    m_first = m_last = m_anchor = Clock::Now().date();
    Calendar()->setSelectedDate(m_first);
    Reload();
    RefreshDayView();
    FocusDescription();
}

QDate CQuillaDlgPlanner::LocalDay(std::int64_t seconds)
{
    // Seconds become a calendar day in local time, so items are grouped by the process's time
    // zone.
    return QDateTime::fromSecsSinceEpoch(seconds).date();
}

void CQuillaDlgPlanner::Reload()
{
    m_items.clear();
    // With no diary selected, m_items stays empty and the stamp is not taken.
    if (!m_session.IsSelected()) {
        return;
    }
    std::vector<PlannerRecord> table;
    m_itemsStamp.Take();
    CDiaryDatabase db = m_session.Storage();
    db.LoadPlanned(table);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // position is the index in the loaded table. It is the value ReadPlanned, WritePlanned and
        // MarkPlannedDeleted take back.
        m_items.push_back({static_cast<std::int32_t>(i), table[i]});
    }
    // A target read from an older table is dropped here, because its position may now name another
    // item.
    if (!m_targetStamp.IsCurrent()) {
        DropTarget();
    }
}

void CQuillaDlgPlanner::SelectDays(const QDate& first, const QDate& last)
{
    // The two days may come in either order. The run is capped at kMaxRunDays: Jan 1 to Feb 15 is
    // 45 days apart, so m_last becomes Jan 28.
    m_first = std::min(first, last);
    m_last = std::max(first, last);
    if (m_first.daysTo(m_last) >= kMaxRunDays) {
        m_last = m_first.addDays(kMaxRunDays - 1);
    }
    // The calendar selects the day passed first, which can be the later end of the run after a
    // backward Shift+click.
    Calendar()->setSelectedDate(first);
    OnSelectionChanged();
    // The form is cleared so a new item can be typed for the picked days.
    SetItemText(kDescription, QString());
    SetPriority(0);
    RefreshDayView();
}

void CQuillaDlgPlanner::OnDayClicked(const QDate& day)
{
    // Shift extends from the anchor, which stays put, so repeated Shift+clicks each span from the
    // same day. A plain click moves the anchor.
    if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0 && m_anchor.isValid()) {
        SelectDays(m_anchor, day);
    } else {
        m_anchor = day;
        SelectDays(day, day);
    }
}

void CQuillaDlgPlanner::RefreshDayView()
{
    if (!m_session.IsSelected()) {
        return;
    }
    m_refreshing = true;
    m_list->DeleteAllRows();
    // Removes the Date column that ShowAll adds.
    while (m_list->GetColumnCount() > 2) {
        m_list->DeleteColumn(2);
    }
    // Calendar days, not steps of 86400 seconds: a day of 23 or 25 hours must not be skipped
    // or counted twice.
    for (QDate day = m_first; day.isValid() && day <= m_last; day = day.addDays(1)) {
        // row restarts at 0 for each day, so a later day's items are inserted above the days
        // already listed. Within one day they keep table order.
        int row = 0;
        for (const Item& item : m_items) {
            if (LocalDay(item.record.Date()) != day) {
                continue;
            }
            m_list->InsertRow(row, QString::fromStdString(item.record.Description()));
            m_list->SetCellText(row, 1, PriorityName(item.record.Priority()));
            // The row value is the item's table position, read back when a row is selected,
            // checked or deleted.
            m_list->SetRowValue(row, item.position);
            m_list->SetCheck(row, item.record.Done());
            ++row;
        }
    }
    m_previousSelection.clear();
    m_refreshing = false;
    MarkCalendar();
    UpdateStatistics();
}

void CQuillaDlgPlanner::MarkCalendar()
{
    QCalendarWidget* calendar = Calendar();
    // Every day formatted last time is reset first, so marks from a previous month or run don't
    // linger.
    for (const QDate& day : m_marked) {
        calendar->setDateTextFormat(day, QTextCharFormat());
    }
    m_marked.clear();
    // Bold goes only to item days in the month of m_first.
    const int year = m_first.year();
    const int month = m_first.month();
    for (const Item& item : m_items) {
        const QDate day = LocalDay(item.record.Date());
        if (day.year() == year && day.month() == month) {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            calendar->setDateTextFormat(day, bold);
            m_marked.push_back(day);
        }
    }
    // The picked run is shown with the selection colour.
    for (QDate day = m_first; day <= m_last; day = day.addDays(1)) {
        // Starts from the day's current format, so a bold day inside the run keeps its weight
        // under the highlight.
        QTextCharFormat format = calendar->dateTextFormat(day);
        format.setBackground(palette().highlight());
        format.setForeground(palette().highlightedText());
        calendar->setDateTextFormat(day, format);
        m_marked.push_back(day);
    }
}

bool CQuillaDlgPlanner::IsBold(const QDate& day) const
{
    return Calendar()->dateTextFormat(day).fontWeight() == QFont::Bold;
}

void CQuillaDlgPlanner::UpdateStatistics()
{
    if (!m_session.IsSelected()) {
        return;
    }
    // With no items both lines say so. This also keeps percent from dividing by a zero total.
    if (m_items.empty()) {
        SetItemText(kSelectedLine, QStringLiteral("No entries yet!"));
        SetItemText(kTotalLine, QStringLiteral("No entries yet!"));
        return;
    }
    int total = 0, totalDone = 0, selected = 0, selectedDone = 0;
    for (const Item& item : m_items) {
        const bool done = item.record.Done();
        ++total;
        totalDone += done ? 1 : 0;
        const QDate day = LocalDay(item.record.Date());
        // Counts items whose local day lies inside the picked run, inclusive at both ends.
        if (day >= m_first && day <= m_last) {
            ++selected;
            selectedDone += done ? 1 : 0;
        }
    }
    // Single precision, as the percentages have always been worked out.
    const auto percent = [](int done, int of) {
        // For example, 3 done of 7 gives 42.857143, shown as 42.9 %.
        return static_cast<double>(static_cast<float>(done) * 100.0f / static_cast<float>(of));
    };
    SetItemText(kSelectedLine,
                selected == 0
                    ? QStringLiteral("No entries on the selected day!")
                    : QString::asprintf("SELECTED: done %d out of %d = %.1f %%", selectedDone,
                                        selected, percent(selectedDone, selected)));
    SetItemText(kTotalLine, QString::asprintf("TOTAL: done %d out of %d = %.1f %%", totalDone,
                                              total, percent(totalDone, total)));
}

void CQuillaDlgPlanner::ShowAll()
{
    if (!m_session.IsSelected()) {
        return;
    }
    m_refreshing = true;
    m_list->DeleteAllRows();
    // The Date column is added once, and only when there is something to date.
    if (!m_items.empty() && m_list->GetColumnCount() < 3) {
        m_list->InsertColumn(2, QStringLiteral("Date"), kDateWidth);
    }
    // The C locale keeps day and month names in English whatever the system language.
    const QLocale c = QLocale::c();
    for (const Item& item : m_items) {
        // Each item goes in at row 0, so the list ends up in reverse table order.
        m_list->InsertRow(0, QString::fromStdString(item.record.Description()));
        m_list->SetCellText(0, 1, PriorityName(item.record.Priority()));
        m_list->SetCellText(
            0, 2, c.toString(LocalDay(item.record.Date()), QStringLiteral("dddd, MMMM d, yyyy")));
        m_list->SetRowValue(0, item.position);
        m_list->SetCheck(0, item.record.Done());
    }
    m_previousSelection.clear();
    m_refreshing = false;
    FocusDescription();
}

void CQuillaDlgPlanner::SetPriority(int priority)
{
    m_priority = priority;
    CheckRadioButton(kImportant, kNormal, priority == 0 ? kNormal : kImportant);
    FocusDescription();
}

void CQuillaDlgPlanner::OnSelectionChanged()
{
    // std::set_difference needs both vectors in ascending order. fresh holds rows selected now
    // that weren't selected before, so unselecting rows loads nothing.
    const std::vector<int> now = m_list->GetSelectedRows();
    std::vector<int> fresh;
    std::set_difference(now.begin(), now.end(), m_previousSelection.begin(),
                        m_previousSelection.end(), std::back_inserter(fresh));
    m_previousSelection = now;
    // Selections fired while the list is rebuilt, or made on rows from an older table, load
    // nothing.
    if (m_refreshing || fresh.empty() || !m_session.IsSelected() || !m_itemsStamp.IsCurrent()) {
        return;
    }
    // Of several newly selected rows, only the first is loaded.
    const std::int32_t position = m_list->GetRowValue(fresh.front());
    // The old target is dropped first, so a failed read leaves no target at all.
    DropTarget();
    CDiaryDatabase db = m_session.Storage();
    db.planner_index = position;
    if (!db.ReadPlanned()) {
        return;
    }
    m_target = position;
    // The record's bytes are kept so Modify and StoreDoneMark can tell whether the item at that
    // position is still this one.
    m_targetRecord = db.planned;
    m_targetStamp.Take();
    SetItemText(kDescription, QString::fromStdString(db.planned.Description()));
    SetPriority(db.planned.Priority() == 0 ? 0 : 1);
    ApplyAccess();
}

void CQuillaDlgPlanner::StoreDoneMark(int row, bool done)
{
    // Check changes made while the list is being filled are not user edits.
    if (m_refreshing) {
        return;
    }
    if (m_session.IsReadOnly()) {
        // Nothing is written: the box shows the stored mark again.
        RefreshDayView();
        return;
    }
    if (!ItemsCurrent()) {
        return;
    }
    // The position is read from rows that match m_items, as ItemsCurrent has just confirmed.
    const std::int32_t position = m_list->GetRowValue(row);
    // The item in the form stays selected through its own done mark: the mark is written in
    // its place and moves nothing.
    const std::int32_t target = Target();
    {
        CDiaryDatabase db = m_session.Storage();
        db.planner_index = position;
        if (!db.ReadPlanned()) {
            return;
        }
        // Only the done mark changes. The rest of the record is written back as it was read.
        db.planned_write = db.planned;
        db.planned_write.SetDone(done);
        db.WritePlanned(position);
        db.PurgePlanned();
    }
    // Taken before Reload, which drops the target because this write changed the table.
    const PlannerRecord held = m_targetRecord;
    Reload();
    // The target is restored only if the same position still holds the expected bytes. Example:
    // target 4 is checked as done, so item 4 must equal the held record with done set.
    if (target >= 0 && static_cast<std::size_t>(target) < m_items.size()) {
        PlannerRecord expected = held;
        if (target == position) {
            expected.SetDone(done);
        }
        if (m_items[static_cast<std::size_t>(target)].record.bytes == expected.bytes) {
            m_target = target;
            m_targetRecord = expected;
            m_targetStamp.Take();
            ApplyAccess();
        }
    }
    // The list is not rebuilt because its check box already shows the new mark. Only the counts
    // change.
    UpdateStatistics();
}

int CQuillaDlgPlanner::RowOf(std::int32_t position) const
{
    // Linear search by stored position. Returns -1 when the item is not listed, e.g. its day lies
    // outside the run.
    for (int r = 0; r < m_list->GetRowCount(); ++r) {
        if (m_list->GetRowValue(r) == position) {
            return r;
        }
    }
    return -1;
}

void CQuillaDlgPlanner::Add()
{
    // An empty description is stored as it is.
    const std::string text = ItemText(kDescription).toStdString();
    {
        CDiaryDatabase db = m_session.Storage();
        // Adds one item per day of the run, all with the same text and priority. The first failing
        // AddPlanned stops the rest, and items already added stay.
        for (QDate day = m_first; day.isValid() && day <= m_last; day = day.addDays(1)) {
            // Noon lies inside the day whatever the clock changes of that day.
            db.planned = PlannerRecord();
            db.planned.SetDate(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch());
            db.planned.SetDone(false);
            db.planned.SetPriority(static_cast<std::uint8_t>(m_priority));
            db.planned.SetDescription(text);
            if (!db.AddPlanned()) {
                break;
            }
        }
    }
    SetItemText(kDescription, QString());
    SetPriority(0);
    Reload();
    RefreshDayView();
    FocusDescription();
}

void CQuillaDlgPlanner::Modify()
{
    const std::int32_t target = Target();
    {
        CDiaryDatabase db = m_session.Storage();
        db.planner_index = target;
        // Only over the item that was selected: never over whichever now sits there.
        if (target < 0 || !db.ReadPlanned() || db.planned.bytes != m_targetRecord.bytes) {
            DropTarget();
            Reload();
            RefreshDayView();
            TitledMessage::Warn(this, SelectionGoneMessage());
            return;
        }
        // The done mark comes from the visible check box if the item is listed. Otherwise the
        // stored value stays.
        const int row = RowOf(target);
        db.planned_write = db.planned;
        db.planned_write.SetDone(row >= 0 ? m_list->GetCheck(row) : db.planned.Done());
        db.planned_write.SetPriority(static_cast<std::uint8_t>(m_priority));
        db.planned_write.SetDescription(ItemText(kDescription).toStdString());
        db.WritePlanned(target);
        db.PurgePlanned();
    }
    Reload();
    RefreshDayView();
}

void CQuillaDlgPlanner::Delete()
{
    const std::vector<int> rows = m_list->GetSelectedRows();
    if (rows.empty()) {
        TitledMessage::Warn(this,
                            QStringLiteral("You must have at least one planner entry selected "
                                           "in order to delete it!"));
        return;
    }
    if (!ItemsCurrent()) {
        return;
    }
    // Asks about each row only when the deletePlanner setting is 1.
    const bool ask = SettingsStore::ReadSettingInt(QStringLiteral("deletePlanner")) == 1;
    {
        CDiaryDatabase db = m_session.Storage();
        for (const int row : rows) {
            if (ask &&
                !TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete %1?")
                                              .arg(m_list->GetCellText(row, 0)))) {
                // Declining stops at that row, but rows already marked are still purged below.
                break;
            }
            // Every chosen row is marked before the single purge after the loop.
            db.MarkPlannedDeleted(m_list->GetRowValue(row));
        }
        db.PurgePlanned();
    }
    Reload();
    RefreshDayView();
    m_list->setFocus(Qt::OtherFocusReason);
}

void CQuillaDlgPlanner::Print()
{
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one planner present in "
                                                 "order to print it!"));
        return;
    }
    CPrintListCtrl printout;
    printout.AttachList(m_list);
    printout.PrintList(this, QStringLiteral("Quilla (tm) Suite Planners"));
    FocusDescription();
    // After printing, the first two column widths go back to the stored settings, defaulting to
    // 256 and 64.
    for (int c = 0; c < 2; ++c) {
        m_list->SetColumnWidth(c,
                               SettingsStore::ReadSettingInt(ListColumnWidths::Name(kWidthKey, c),
                                                             kWidths[static_cast<std::size_t>(c)]));
    }
}

void CQuillaDlgPlanner::PasteShortcut(int n)
{
    // Through the clipboard into the focused field, as on every page that takes text.
    if (m_session.IsSelected()) {
        // n is 0-based, while shortcut texts are numbered from 1.
        ShortcutTextPaste::Paste(m_session.ShortcutText(n + 1));
    }
}

void CQuillaDlgPlanner::FocusDescription()
{
    CCustomDialog::Item(kDescription)->setFocus(Qt::OtherFocusReason);
}
