/*
 * Shows a diary's entry count and text file size. On the start command it compacts the text file
 * through writable storage, feeds a progress bar, and then shows the new size and the bytes saved.
 * The constructor reads the counts through read-only storage, and Start performs at most one
 * successful compaction per window.
 */
#include "shell/dialogs/CQuillaDlgCompact.h"

#include "dialogkit/BusyCursor.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QProgressBar>

CQuillaDlgCompact::CQuillaDlgCompact(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    if (m_session.IsSelected()) {
        MessageBoxStorageReporter reporter(parent);
        DiaryOptions options;
        options.readOnly = true;
        options.reporter = &reporter;
        CDiaryDatabase db = m_session.Storage(options);
        // m_entries stays 0 when EntryCount() returns false. With no selected diary, both the
        // count and the size stay 0 and Start is disabled.
        if (db.EntryCount()) {
            m_entries = db.entry_count;
        }
        m_sizeBefore = db.TextFileSize();
    }
    SetItemText(kEntriesText, EntriesLine(m_entries));
    SetItemText(kSizeBefore, SizeLine(m_sizeBefore));
    if (auto* progress = Control<QProgressBar>(kProgress)) {
        progress->setRange(0, m_entries);
        progress->setValue(0);
    }
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(m_entries > 0 && !m_session.IsReadOnly());
    }
    OnCommand(kStart, [this] { Start(); });
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

QString CQuillaDlgCompact::EntriesLine(int entries)
{
    return QStringLiteral(" Number of entries: %1").arg(entries);
}

QString CQuillaDlgCompact::SizeLine(std::uint64_t bytes)
{
    // Integer division: 2500 bytes shows as 2KB.
    return QStringLiteral(" File size: %1KB (%2 bytes)").arg(bytes / 1024).arg(bytes);
}

QString CQuillaDlgCompact::SavedLine(std::uint64_t before, std::uint64_t after)
{
    // Signed: a file can grow when entries shared their texts before.
    const auto saved = static_cast<std::int64_t>(before) - static_cast<std::int64_t>(after);
    // Example: 1000 bytes before and 333 after gives 667 saved and 100 - 33300 / 1000 = 67, shown
    // as 67.0. A file that grows from 1000 to 1200 gives -200 bytes, 0KB and -20.0.
    const std::int64_t percent =
        before == 0 ? 0 : 100 - static_cast<std::int64_t>(after * 100 / before);
    return QStringLiteral(" Saved: %1KB (%2 bytes) (%3%)")
        .arg(saved / 1024)
        .arg(saved)
        .arg(QString::number(static_cast<double>(percent), 'f', 1));
}

void CQuillaDlgCompact::Start()
{
    // Guards every call, not only those from the button: it returns when there are no entries, the
    // file is already compacted, no diary is selected or the diary is read-only.
    if (m_entries <= 0 || m_compacted || !m_session.IsSelected() || m_session.IsReadOnly()) {
        return;
    }
    auto* progress = Control<QProgressBar>(kProgress);
    MessageBoxStorageReporter reporter(this);
    CompactionResult result;
    bool done = false;
    {
        BusyCursor busy;
        DiaryOptions options;
        options.reporter = &reporter;
        CDiaryDatabase db = m_session.Storage(options);
        done = db.CompactTextFile(result, [progress](std::int32_t doneCount, std::int32_t total) {
            if (progress != nullptr) {
                // The maximum follows the total given in each callback, which may differ from the
                // count read when the window opened.
                progress->setMaximum(total);
                progress->setValue(doneCount);
            }
        });
    }
    if (!done) {
        if (progress != nullptr) {
            progress->setValue(0);
        }
        TitledMessage::Warn(this, QStringLiteral("The entries database was not compacted. Your "
                                                 "diary has not been changed."));
        return;
    }
    m_compacted = true;
    // The sizes come from the compaction's result, not from the size read when the window opened.
    SetItemText(kSizeAfter, SizeLine(result.sizeAfter));
    SetItemText(kSavedText, SavedLine(result.sizeBefore, result.sizeAfter));
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(false);
    }
}
