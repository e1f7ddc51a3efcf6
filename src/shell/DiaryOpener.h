#pragma once

// Selecting and unlocking a diary for the main window: the file to open, the new diary of the
// create window, and UnlockDiary, which asks for the password and opens the diary only when
// it matches the first entry's. A diary without entries has no password yet: it stays
// selected without one. A diary whose first entry cannot be read is never opened, since its
// password cannot be checked. A wrong password offers the prompt again for the same diary;
// Cancel ends it. The open diary is the session's (DiarySession); a caller that selects
// another diary keeps the session's state of the one before and puts it back when the new one
// is not opened, so a cancelled prompt never closes the diary that was open.

#include "session/DiarySession.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

class DiaryOpener
{
public:
    enum class Outcome {
        Opened,    // the password matched: the session is open
        NoEntries, // selected without a password: the session needs one
        NotOpened, // cancelled, wrong password or unreadable: nothing is selected any more
    };

    static QString WrongPasswordMessage();
    // A file whose first entry cannot be read: one message, whatever the storage found.
    static QString NotADiaryMessage(const QString& path);
    static QString MissingMessage(const QString& path);
    // The four lines put into the entry viewer when a diary has been created.
    static QStringList Banner();

    DiaryOpener(QWidget* owner, DiarySession& session);

    // Asks for a diary file ("Open an existing diary file"). On a choice, selects the file:
    // the path, its extension position and "shortFile". False on Cancel (nothing changes).
    bool ChooseDiaryFile();
    // Selects the diary file at path as ChooseDiaryFile does with a chosen one, read-only
    // when asked. False, after a message, when there is no such file (nothing changes).
    bool SelectDiaryFile(const QString& path, bool readOnly = false);
    // Runs the create window; on OK, selects the new diary.
    bool CreateDiary();

    // Selects the diary remembered in "DiaryFile" and "ExtLoc" (its password still unchecked);
    // nothing when the extension position is not a usable one.
    void SelectRememberedDiary();
    // Where the file dialog starts: the folder of the diary chosen last in this run, else of
    // the selected or remembered diary; empty when none is known.
    QString LastFolder() const;
    static void NoteFolderOf(const QString& path);
    // The extension position as the session keeps it: 0 when it does not fit 16 bits.
    static std::uint16_t ExtLocFrom(int offset);

    // Reads the diary's names, then its first entry, then asks for the password (again after a
    // wrong one, until it matches or the prompt is cancelled).
    Outcome UnlockDiary();
    // Puts back a diary that was selected before another one's prompt was cancelled: its
    // password was given already, so it is open again as it was.
    void Restore(const DiarySession::State& before);

    // Reads the selected diary's shortcut texts again (after its configuration changed).
    void LoadDiaryNames();

private:
    Outcome Deselect();
    void Select(const QString& path, std::uint16_t extLoc, const QString& shortName, bool readOnly);
    // An automatic backup of the diary being left, when one is due; none of a read-only diary,
    // which this run cannot have changed.
    void LeaveDiary();

    QWidget* m_owner;
    DiarySession& m_session;
};
