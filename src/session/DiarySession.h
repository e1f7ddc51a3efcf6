#pragma once

// The one open diary of the program. The shell makes it once and hands it to every page and
// window it creates; nobody else keeps a diary's path. It holds which diary is selected (its
// index file, the extension position and the name the title shows), whether its password was
// given (open) or it has no entries and so no password yet, whether it is read-only and why,
// and the per-diary texts read with it (the shortcut texts, the pain kinds).
//
// Windows get their storage objects here: read-only for a read-only diary, and each telling
// the session of every change it makes, so that each table keeps a generation that goes up
// with every rewrite (add, write, delete, purge, sort, import). A window that remembers record
// positions stamps them with the generation (TableStamp) and drops them once it moved on.
//
// Signals: opened() once the password was accepted (fill from the diary); closed() when no
// diary is open any more (empty and disable); changed(table) after a table changed, whichever
// window changed it, sent once per turn of the event loop however many writes there were;
// stateChanged() whenever anything else the session holds changed (which diary, open or not,
// read-only or not, its names, the flags of the run). One thread, no locking.

#include "session/DiaryTable.h"
#include "storage/CDiaryDatabase.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class DiarySession : public QObject
{
    Q_OBJECT
public:
    // Everything that says which diary is selected and how; kept by a caller that selects
    // another diary, to put the one before back when the new one is not opened.
    struct State
    {
        QString path;
        std::uint16_t extLoc = 0;
        QString shortName;
        bool open = false;
        bool needsPassword = false;
        bool readOnly = false;
        QString readOnlyReason;
    };

    static constexpr int kShortcutCount = 5;
    static constexpr int kPainKindCount = 6;

    explicit DiarySession(QObject* parent = nullptr);
    ~DiarySession() override;

    // ---- The selected diary ----------------------------------------------------------------
    bool IsSelected() const { return !m_state.path.isEmpty(); }
    const QString& Path() const { return m_state.path; }
    std::uint16_t ExtLoc() const { return m_state.extLoc; }
    // The diary's name as the title and the password prompt show it ("shortFile").
    const QString& ShortName() const { return m_state.shortName; }
    // Its password was accepted and its entries are listed.
    bool IsOpen() const { return m_state.open; }
    // It has no entries yet, so no password: the next new entry sets one.
    bool NeedsPassword() const { return m_state.needsPassword; }
    // Its contents may be shown: it is open, or it has no password to ask for yet.
    bool IsAvailable() const { return IsSelected() && (m_state.open || m_state.needsPassword); }
    bool IsReadOnly() const { return m_state.readOnly; }
    // Why it is read-only, in words that finish "read-only: ..."; empty when it is not.
    const QString& ReadOnlyReason() const { return m_state.readOnlyReason; }
    const State& Current() const { return m_state; }

    // Selects the diary of that index file, its password not yet given; the diary open before
    // is closed. Whether it can be written is looked at here, once; with forceReadOnly it is
    // read-only whatever the disk says.
    void Select(const QString& path, std::uint16_t extLoc, const QString& shortName,
                bool forceReadOnly = false);
    // No diary is selected any more.
    void Deselect();
    // The selected diary stays selected, but closed: its password must be given again.
    void Close();
    // Its password was accepted: the diary is open.
    void MarkOpened();
    void SetNeedsPassword(bool needs);
    // The first entry of a diary without one was stored: the diary has its password and counts
    // as open. Its pages show it already, so nobody is told to fill again.
    void MarkFirstEntryStored();
    // Puts back a state kept before another diary was selected; opened() when it was open.
    void Restore(const State& state);
    // Reads what the selected diary's name is shown as ("shortFile") anew.
    void SetShortName(const QString& name);

    // ---- Texts of the diary ------------------------------------------------------------------
    // Shortcut text k (1 to 5), pasted with Alt+k; empty without a diary.
    QString ShortcutText(int k) const;
    // Pain kind 1 to 6 ("Shooting" ... "Pinning"), the same for every diary.
    static QString PainKindName(int kind);
    // Reads the five shortcut texts of the diary's configuration (emptied first; left as they
    // were when it cannot be read). Only reads: a diary that is gone is not made again.
    void LoadNames(StorageReporter* reporter = nullptr);

    // ---- Flags of this run -------------------------------------------------------------------
    // The first password prompt of the run was closed by either of its buttons.
    bool FirstPromptClosed() const { return m_firstPromptClosed; }
    void SetFirstPromptClosed();
    // The entry editor is open.
    bool EntryEditorOpen() const { return m_entryEditorOpen; }
    void SetEntryEditorOpen(bool open) { m_entryEditorOpen = open; }

    // ---- Storage -----------------------------------------------------------------------------
    // A storage object for the selected diary, starting at entry startIndex. It is read-only
    // when the diary is, and tells this session of every change. Without a selected diary its
    // every operation fails.
    CDiaryDatabase Storage(DiaryOptions options = {}, std::int32_t startIndex = 0);
    std::unique_ptr<CDiaryDatabase> NewStorage(DiaryOptions options = {},
                                               std::int32_t startIndex = 0);
    // The options Storage gives its objects, for code that builds its own (an import).
    DiaryOptions StorageOptions(DiaryOptions options = {});

    // ---- Changes -----------------------------------------------------------------------------
    // How many times the table was rewritten since the program started; any other diary
    // selected counts too.
    std::uint64_t Generation(DiaryTable table) const;
    // A storage object changed the file of that letter.
    void NoteChanged(char letter);
    void NoteChanged(DiaryTable table) { NoteChanged(static_cast<char>(table)); }
    // Something wrote the diary past the storage objects handed out here (a restore in place,
    // an import through its own objects): every table counts as changed.
    void NoteAllChanged();
    // Sends the changed() signals due now rather than at the next turn of the event loop.
    void FlushChanges();

signals:
    void opened();
    void closed();
    void changed(DiaryTable table);
    void stateChanged();

private:
    void ForgetPositions();
    void QueueFlush();

    State m_state;
    std::array<QString, kShortcutCount> m_shortcutTexts;
    bool m_firstPromptClosed = false;
    bool m_entryEditorOpen = false;
    std::array<std::uint64_t, 256> m_generations{};
    std::array<bool, 256> m_pending{};
    bool m_flushQueued = false;
};
