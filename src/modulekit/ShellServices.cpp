/*
 * Holds the shell's installed callbacks in one static record; each Set replaces one of them, and
 * each use calls its callback only when one is installed. Without an installed prompt,
 * AskNewPassword returns nothing, the same answer as a cancelled prompt. Without their callbacks,
 * ShowHelp and ShowEntry do nothing.
 */
#include "modulekit/ShellServices.h"

namespace {

struct Services
{
    ShellServices::NewPasswordPrompt prompt;
    ShellServices::HelpOpener help;
    ShellServices::EntryShower entry;
};

Services& Installed()
{
    static Services services;
    return services;
}

} // namespace

void ShellServices::SetNewPasswordPrompt(NewPasswordPrompt prompt)
{
    Installed().prompt = std::move(prompt);
}

std::optional<NewDiaryPassword> ShellServices::AskNewPassword(QWidget* parent,
                                                              DiarySession& session)
{
    if (!Installed().prompt) {
        return std::nullopt;
    }
    return Installed().prompt(parent, session);
}

void ShellServices::SetHelpOpener(HelpOpener opener)
{
    Installed().help = std::move(opener);
}

void ShellServices::ShowHelp(const QString& topic)
{
    if (Installed().help) {
        Installed().help(topic);
    }
}

void ShellServices::SetEntryShower(EntryShower shower)
{
    Installed().entry = std::move(shower);
}

void ShellServices::ShowEntry(QWidget* from, int entryIndex)
{
    if (Installed().entry) {
        Installed().entry(from, entryIndex);
    }
}

void ShellServices::Clear()
{
    // Resets all three callbacks to empty together.
    Installed() = Services{};
}
