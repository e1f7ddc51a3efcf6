#pragma once

// "Compact Entries Database": rewrites the open diary's text file with only the texts of its
// current entries (edited and deleted entries leave their old texts behind). Shows the entry
// count and the file size before, a progress bar, and the new size and the bytes saved after.
// Nothing changes when an entry cannot be read; the storage's report says why.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

#include <cstdint>

class DiarySession;

class CQuillaDlgCompact : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 960,
        kEntriesText = 3001,
        kSizeBefore = 3002,
        kProgress = 3003,
        kSizeAfter = 3004,
        kSavedText = 3005,
        kStart = 3006,
        kExit = 2,
    };

    // Works on the session's diary.
    explicit CQuillaDlgCompact(DiarySession& session, QWidget* parent = nullptr);

    int EntryCount() const { return m_entries; }
    bool Compacted() const { return m_compacted; }

    // " Number of entries: 12"
    static QString EntriesLine(int entries);
    // " File size: 2KB (2500 bytes)"
    static QString SizeLine(std::uint64_t bytes);
    // " Saved: 0KB (667 bytes) (67.0%)": the percentage is 100 - new * 100 / old with an integer
    // division, so it always ends in ".0"; an empty file before saves 0.0%.
    static QString SavedLine(std::uint64_t before, std::uint64_t after);

    void Start();

private:
    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    int m_entries = 0;
    std::uint64_t m_sizeBefore = 0;
    bool m_compacted = false;
};
