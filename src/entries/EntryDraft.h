#pragma once

// The draft of the entry being written: kept in the diary's folder while the editor is open,
// so that closing the window, logging out or a crash loses nothing; offered back the next time
// the diary opens; removed when the entry is saved or discarded.
//
// Like the entries' texts, the draft's texts are protected with the diary password's key; the
// password itself is not in the draft. The file is readable and writable by the user only and
// is replaced whole on every write.

#include "entries/EntryEditorValues.h"

#include <QString>
#include <cstdint>

class EntryDraft
{
public:
    static constexpr const char* kFileName = "entry-draft.qld";

    EntryDraft(const QString& indexPath, std::uint16_t extLoc);

    void SetPassword(const QString& password);
    QString Path() const { return m_path; }
    bool Exists() const;

    bool Write(const EntryEditorValues& values) const;
    // Reads the draft with the diary's password; false when there is none, it is damaged or
    // it was written with another password.
    bool Read(EntryEditorValues& values) const;
    void Remove() const;

private:
    QString m_path;
    std::uint8_t m_key = 0;
};
