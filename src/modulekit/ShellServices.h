#pragma once

// Services of the program's shell that a module's windows use without knowing the shell: the
// password prompt for a diary's first entry, the help viewer and showing an entry on the diary
// page. The program's entry point
// installs them before the main window exists; without them a module gets "no password" and
// no help window. One thread, no locking.

#include <QString>
#include <array>
#include <functional>
#include <optional>

class DiarySession;
class QWidget;

// What the new-password prompt gives: the password and up to three reset questions.
struct NewDiaryPassword
{
    QString password;
    std::array<QString, 3> questions;
    std::array<QString, 3> answers;
};

class ShellServices
{
public:
    // Asks for a new password of the session's diary (with its confirmation and reset
    // questions); nothing when the user cancelled.
    using NewPasswordPrompt =
        std::function<std::optional<NewDiaryPassword>(QWidget* parent, DiarySession& session)>;
    // Opens the help viewer on a topic such as "hlpDiary.html".
    using HelpOpener = std::function<void(const QString& topic)>;

    static void SetNewPasswordPrompt(NewPasswordPrompt prompt);
    static std::optional<NewDiaryPassword> AskNewPassword(QWidget* parent, DiarySession& session);

    static void SetHelpOpener(HelpOpener opener);
    static void ShowHelp(const QString& topic);

    // Switches to the diary page and shows the entry at an index position of the diary; from
    // is a window of the asking page. Without it nothing happens.
    using EntryShower = std::function<void(QWidget* from, int entryIndex)>;
    static void SetEntryShower(EntryShower shower);
    static void ShowEntry(QWidget* from, int entryIndex);

    // Forgets them all (tests).
    static void Clear();
};
