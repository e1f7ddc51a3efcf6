#pragma once

// Selecting and unlocking a diary for the main window: the file to open, the new diary of the
// create window, and UnlockDiary, which asks for the password and opens the diary only when
// it matches the first entry's. A diary without entries has no password yet: it stays
// selected without one. A diary whose first entry cannot be read is never opened, since its
// password cannot be checked. A wrong password offers the prompt again for the same diary;
// Cancel ends it. The open-diary state is app::CurrentDiaryPath and its friends; a caller that
// selects another diary keeps a Selection of the one before and puts it back when the new one
// is not opened, so a cancelled prompt never closes the diary that was open.

#include <QString>
#include <QStringList>
#include <cstdint>

class ModulePages;
class QWidget;

class DiaryOpener
{
public:
    enum class Outcome {
        Opened,    // the password matched: app::DiaryLoaded is set
        NoEntries, // selected without a password: app::NewDiaryNeedsPassword is set
        NotOpened, // cancelled, wrong password or unreadable: nothing is selected any more
    };

    // The open-diary state and the name the title shows ("shortFile").
    struct Selection
    {
        QString path;
        std::uint16_t extLoc = 0;
        bool loaded = false;
        bool needsPassword = false;
        QString shortName;
    };
    static Selection Current();

    static QString WrongPasswordMessage();
    // A file whose first entry cannot be read: one message, whatever the storage found.
    static QString NotADiaryMessage(const QString& path);
    static QString MissingMessage(const QString& path);
    // The four lines put into the entry viewer when a diary has been created.
    static QStringList Banner();

    DiaryOpener(QWidget* owner, ModulePages& pages);

    // Asks for a diary file ("Open an existing diary file"). On a choice, empties the entries
    // list and selects the file: the path, its extension position and "shortFile". False on
    // Cancel (nothing changes).
    bool ChooseDiaryFile();
    // Selects the diary file at path as ChooseDiaryFile does with a chosen one. False, after
    // a message, when there is no such file (nothing changes).
    bool SelectDiaryFile(const QString& path);
    // Runs the create window; on OK, empties the entries list and selects the new diary.
    bool CreateDiary();

    // Selects the diary remembered in "DiaryFile" and "ExtLoc" (its password still unchecked);
    // nothing when the extension position is not a usable one.
    static void SelectRememberedDiary();
    // Where the file dialog starts: the folder of the diary chosen last in this run, else of
    // the selected or remembered diary; empty when none is known.
    static QString LastFolder();
    static void NoteFolderOf(const QString& path);
    // The extension position as the open-diary state keeps it: 0 when it does not fit 16 bits.
    static std::uint16_t ExtLocFrom(int offset);

    // Reads the diary's names, then its first entry, then asks for the password (again after a
    // wrong one, until it matches or the prompt is cancelled).
    Outcome UnlockDiary();
    // Puts back a diary that was selected before another one's prompt was cancelled: its
    // password was given already, so it is open again as it was.
    void Restore(const Selection& before);

    // Copies the five shortcut texts of the selected diary's configuration (emptied first)
    // and sets the six pain-kind names.
    static void LoadDiaryNames(QWidget* owner = nullptr);

private:
    Outcome Deselect();
    void Select(const QString& path, std::uint16_t extLoc, const QString& shortName);

    QWidget* m_owner;
    ModulePages& m_pages;
};
