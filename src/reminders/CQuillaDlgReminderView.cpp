/*
 * Builds the current reminders window. The constructor fills its single-select list from the
 * shared due list and sounds the alert at once, before the window is shown. The first showEvent
 * then centres it over the parent's window, brings it forward and flashes its caption. Each row
 * carries the reminder's position in the diary's reminder table, which the due list supplies.
 */
#include "reminders/CQuillaDlgReminderView.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CPrintListCtrl.h"
#include "dialogkit/TitledMessage.h"
#include "platform/Attention.h"
#include "platform/OpeningAnimation.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "reminders/ReminderColumns.h"
#include "reminders/RemindersRuntime.h"
#include "session/DiarySession.h"

#include <QShowEvent>

using namespace quilla::platform;

CQuillaDlgReminderView::CQuillaDlgReminderView(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session), m_over(parent)
{
    setWindowTitle(QStringLiteral("Current Reminders"));
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Current reminders"));
    m_list->SetSingleSelection(true);
    m_list->SetFullRowSelect(true);
    m_list->SetLabelEditing(false);
    reminders::InsertColumns(*m_list);
    OnCommand(kPrint, [this] { Print(); });
    Fill();
    // The splash goes once the first window of the run asks for the user's attention.
    app::SplashShown = false;
    Sound();
}

void CQuillaDlgReminderView::Fill()
{
    if (!m_session.IsSelected()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    std::vector<ReminderRecord> table;
    // A closed diary, a failed read or an empty table leaves the list with no rows.
    if (!db.LoadReminders(table) || table.empty()) {
        return;
    }
    std::vector<ListRowData> rows;
    // Due positions index the freshly read table; any that no longer fall inside it, as when the
    // table shrank after the due list was computed, are skipped rather than shown.
    for (const std::int32_t pos : RemindersRuntime::DueList().Positions()) {
        if (pos >= 0 && static_cast<std::size_t>(pos) < table.size()) {
            rows.push_back({reminders::RowTexts(table[static_cast<std::size_t>(pos)]), pos, false});
        }
    }
    m_list->AppendRows(std::move(rows));
}

void CQuillaDlgReminderView::Sound()
{
    // The sound file is tried only when this setting is non-zero; with it off, or when playback
    // does not succeed, the beep is used instead.
    if (SettingsStore::ReadSettingInt(QStringLiteral("RemindersSound")) != 0) {
        const QString file = SettingsStore::ReadSettingString(QStringLiteral("RemindersSoundFile"));
        if (SoundPlayer::Play(this, file, SoundPlayer::Mode::Background) == SoundResult::Played) {
            return;
        }
    }
    Attention::Beep();
}

void CQuillaDlgReminderView::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // Only the first show animates, raises and takes focus; later shows just pass through.
    if (m_opened) {
        return;
    }
    m_opened = true;
    OpeningAnimation::CentreAndGrow(this, m_over != nullptr ? m_over->window() : nullptr);
    raise();
    activateWindow();
    m_list->setFocus(Qt::ActiveWindowFocusReason);
    Attention::FlashCaption(this);
}

void CQuillaDlgReminderView::Print()
{
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one reminder present in "
                                                 "order to print it!"));
        return;
    }
    CPrintListCtrl printout;
    printout.AttachList(m_list);
    printout.PrintList(this, QStringLiteral("Quilla (tm) Suite Current Reminders"));
}
